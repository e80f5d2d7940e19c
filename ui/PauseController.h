#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Canvas.h"

namespace stampede {

// The pause overlay, driven only by the pause and resume events, so every way
// of pausing shows it the same way.
class PauseController : public engine::SingleInstance<PauseController> {
public:
    engine::Ref<engine::Canvas> containerGO;

    void display();
    void hide();
    void pauseClicked();
    void resumeClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stampede
