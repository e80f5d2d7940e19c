#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace stampede {

class MainMenuController;

// The exit confirmation panel: yes quits, no goes back.
class ExitController : public engine::SingleInstance<ExitController> {
public:
    void Yes();
    void No();

protected:
    void Start() override;

private:
    engine::Ref<MainMenuController> _mainMenuController;
};

}  // namespace stampede
