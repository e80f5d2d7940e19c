#include "ui/ModeSelectController.h"

#include <string>

#include "core/DataController.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/LevelMenuController.h"
#include "ui/MainMenuController.h"
#include "ui/MenuCurtain.h"

namespace stampede {

void ModeSelectController::Start() { resolve(); }

// The home panel may call in before this component has started (on the
// return from a won level), so the references are also resolved on first use.
void ModeSelectController::resolve() {
    if (!_mainMenuController) _mainMenuController = MainMenuController::instance();
    if (!_levelMenuController) _levelMenuController = LevelMenuController::instance();
}

void ModeSelectController::ModeSelectOnBtnClick(std::int32_t n) {
    DataController::setLastSelectedGameMode(n);
}

void ModeSelectController::SelectedMode() {
    const std::int32_t mode = DataController::lastSelectedGameMode();
    if (mode < 0 || static_cast<std::size_t>(mode) >= ModeImages.size() ||
        !ModeImages[static_cast<std::size_t>(mode)]) {
        engine::Debug::LogError("the mode panel has no picture for the saved mode " + std::to_string(mode));
        return;
    }
    ModeImages[static_cast<std::size_t>(mode)]->Select();
}

void ModeSelectController::PlayBtnClick() {
    resolve();
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::LevelSelection));
    _levelMenuController->UnlockingLevel();
    Loading();
}

void ModeSelectController::Loading() {
    resolve();
    StartCoroutine(curtainSequence(_mainMenuController, &askForLargeBanner));
}

ENGINE_REGISTER_AS(ModeSelectController, "ModeSelectController") {
    cls.base<engine::Behaviour>()
        .operation("ModeSelectOnBtnClick", &ModeSelectController::ModeSelectOnBtnClick)
        .operation("SelectedMode", &ModeSelectController::SelectedMode)
        .operation("PlayBtnClick", &ModeSelectController::PlayBtnClick)
        .operation("Loading", &ModeSelectController::Loading)
        .field("ModeImages", &ModeSelectController::ModeImages);
}

}  // namespace stampede
