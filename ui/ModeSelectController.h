#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Selectable.h"

namespace stampede {

class LevelMenuController;
class MainMenuController;

// The mode-selection panel: a mode button saves its mode at once; play goes
// on to the level selection of the saved mode.
class ModeSelectController : public engine::SingleInstance<ModeSelectController> {
public:
    // The selectable element of each mode's picture, by mode number.
    std::vector<engine::Ref<engine::Selectable>> ModeImages;

    void ModeSelectOnBtnClick(std::int32_t n);
    void SelectedMode();
    void PlayBtnClick();
    void Loading();

protected:
    void Start() override;

private:
    void resolve();

    engine::Ref<MainMenuController> _mainMenuController;
    engine::Ref<LevelMenuController> _levelMenuController;
};

}  // namespace stampede
