#include "ui/LevelMenuController.h"

#include <string>

#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/InventoryController.h"
#include "ui/MainMenuController.h"
#include "ui/MenuCurtain.h"

namespace stampede {
namespace {

void playAnimator(engine::Behaviour* animator, bool activateObject) {
    if (animator == nullptr) return;
    if (activateObject) animator->gameObject().SetActive(true);
    animator->setEnabled(true);
}

void hideAnimated(engine::Behaviour* animator) {
    if (animator != nullptr) animator->gameObject().SetActive(false);
}

}  // namespace

void LevelMenuController::Start() { resolve(); }

// Reached before this component starts on the return from a won level.
void LevelMenuController::resolve() {
    if (!_dataController) _dataController = DataController::instance();
    if (!_inventoryController) _inventoryController = InventoryController::instance();
    if (!_mainMenuController) _mainMenuController = MainMenuController::instance();
}

void LevelMenuController::UnlockingLevel() {
    resolve();
    levelButtonsLength = static_cast<std::int32_t>(levelButtons.size());
    if (levelButtonsLength < 1) {
        engine::Debug::LogError("the level panel has no level buttons");
        return;
    }
    for (i = 0; i < levelButtonsLength; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const bool unlocked = _dataController->GetUnlockLevel(i);
        levelButtons[slot]->interactable = unlocked;
        if (slot < lockButtons.size() && lockButtons[slot]) lockButtons[slot]->SetActive(!unlocked);
        if (unlocked) lastSelectedLevel = i;
    }
    DataController::setLastSelectedLevel(lastSelectedLevel);
    ApplicationController::SelectedLevel = DataController::lastSelectedLevel();
    const std::int32_t selected = DataController::lastSelectedLevel();
    if (selected >= 0 && selected < levelButtonsLength)
        levelButtons[static_cast<std::size_t>(selected)]->Select();
}

void LevelMenuController::ExecuteLevel() { UnlockingLevel(); }

void LevelMenuController::OnClickSelectLevel(std::int32_t index) {
    resolve();
    ApplicationController::SelectedLevel = index;
    _inventoryController->Display();
    Loading();
}

void LevelMenuController::Play() {
    OnClickSelectLevel(ApplicationController::SelectedLevel);
    Loading();
}

void LevelMenuController::Loading() {
    resolve();
    StartCoroutine(curtainSequence(_mainMenuController, &askForLargeBanner));
}

void LevelMenuController::AnimateLevelSelection() {
    AnimatewithDelay();
    hideAnimated(ScrollBarAnimator.get());
    hideAnimated(LevelSelectionPlayAnimator.get());
}

void LevelMenuController::AnimatewithDelay() { StartCoroutine(entrance()); }

engine::Coroutine LevelMenuController::entrance() {
    playAnimator(LevelSelectionBGAnimator.get(), false);
    // Real time: the entrance runs the same whatever the game's time scale.
    co_await engine::WaitForSecondsRealtime{kEntranceSeconds};
    playAnimator(ScrollBarAnimator.get(), true);
    playAnimator(LevelSelectionPlayAnimator.get(), true);
}

void LevelMenuController::CustomLevelUnlocking() {
    resolve();
    DataController::setLastSelectedGameMode(customMode);
    for (std::int32_t id = 0; id < customLevelUnlock; ++id) _dataController->SetUnlockLevel(id);
}

ENGINE_REGISTER_AS(LevelMenuController, "LevelMenuController") {
    cls.base<engine::Behaviour>()
        .operation("UnlockingLevel", &LevelMenuController::UnlockingLevel)
        .operation("ExecuteLevel", &LevelMenuController::ExecuteLevel)
        .operation("OnClickSelectLevel", &LevelMenuController::OnClickSelectLevel)
        .operation("Play", &LevelMenuController::Play)
        .operation("Loading", &LevelMenuController::Loading)
        .operation("AnimateLevelSelection", &LevelMenuController::AnimateLevelSelection)
        .operation("AnimatewithDelay", &LevelMenuController::AnimatewithDelay)
        .operation("CustomLevelUnlocking", &LevelMenuController::CustomLevelUnlocking)
        .field("levelButtons", &LevelMenuController::levelButtons)
        .field("lockButtons", &LevelMenuController::lockButtons)
        .field("customMode", &LevelMenuController::customMode)
        .field("customLevelUnlock", &LevelMenuController::customLevelUnlock)
        .field("i", &LevelMenuController::i)
        .field("lastSelectedLevel", &LevelMenuController::lastSelectedLevel)
        .field("levelButtonsLength", &LevelMenuController::levelButtonsLength)
        .field("LevelSelectionBGAnimator", &LevelMenuController::LevelSelectionBGAnimator)
        .field("ScrollBarAnimator", &LevelMenuController::ScrollBarAnimator)
        .field("LevelSelectionPlayAnimator", &LevelMenuController::LevelSelectionPlayAnimator);
}

}  // namespace stampede
