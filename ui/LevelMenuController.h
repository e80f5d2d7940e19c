#pragma once

#include <cstdint>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Button.h"

namespace stampede {

class DataController;
class InventoryController;
class MainMenuController;

// The level-selection panel: one button per level of the saved mode, locked
// levels not interactable and marked; the highest unlocked level is selected
// every time the panel is refreshed.
class LevelMenuController : public engine::SingleInstance<LevelMenuController> {
public:
    std::vector<engine::Ref<engine::Button>> levelButtons;
    // Lock markers, same indices as levelButtons.
    std::vector<engine::Ref<engine::GameObject>> lockButtons;
    std::int32_t customMode = 0;
    std::int32_t customLevelUnlock = 0;
    std::int32_t i = 0;
    std::int32_t lastSelectedLevel = 0;
    std::int32_t levelButtonsLength = 0;
    // The entrance animation's parts: the background plays at once, the
    // scroll bar and the play button appear after a real-time wait.
    engine::Ref<engine::Behaviour> LevelSelectionBGAnimator;
    engine::Ref<engine::Behaviour> ScrollBarAnimator;
    engine::Ref<engine::Behaviour> LevelSelectionPlayAnimator;

    static constexpr float kEntranceSeconds = 3.5f;

    void UnlockingLevel();
    void ExecuteLevel();
    void OnClickSelectLevel(std::int32_t index);
    void Play();
    void Loading();
    void AnimateLevelSelection();
    void AnimatewithDelay();
    void CustomLevelUnlocking();

protected:
    void Start() override;

private:
    void resolve();
    engine::Coroutine entrance();

    engine::Ref<DataController> _dataController;
    engine::Ref<InventoryController> _inventoryController;
    engine::Ref<MainMenuController> _mainMenuController;
};

}  // namespace stampede
