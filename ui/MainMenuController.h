#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"

namespace stampede {

class InventoryController;

// The main menu's full-screen panels, shown one at a time through a stack:
// opening a panel hides the one below, going back shows it again.
class MainMenuController : public engine::SingleInstance<MainMenuController> {
public:
    // Panel indices into `panels`.
    static constexpr int kHome = 0;
    static constexpr int kModeSelection = 1;
    static constexpr int kLevelSelection = 2;
    static constexpr int kInventory = 3;
    static constexpr int kSettings = 4;
    static constexpr int kExitConfirmation = 5;
    static constexpr int kShop = 6;
    static constexpr int kLoadingCurtain = 7;
    static constexpr int kInsufficientCoins = 8;

    // Every panel of the menu, by index (set in the scene).
    std::vector<engine::Ref<engine::Canvas>> panels;
    // The open panels, bottom first; the visible one is the last.
    std::vector<engine::Ref<engine::Canvas>> panelsStack;
    // Runs only while the inventory is the visible panel (its 3D preview).
    engine::Ref<engine::graphics::Camera> MyCamera;

    void AddPanelToStackAndLoad(int panelIndex);
    void RemoveLastPanelFormStack();
    void peekInventoryPanel(bool _true);

    // Hides every panel and opens the home panel, once per scene visit. The
    // home panel's controller calls it too, so the stack is in place before
    // it acts, whichever starts first.
    void SetUpStack();
    // The loading curtain, which is not on the stack.
    void setCurtainShown(bool shown);
    // The open panels, top first, for the inspector.
    std::vector<engine::Canvas*> openPanels() const;

protected:
    void Start() override;

private:
    engine::Canvas* panelAt(int panelIndex) const;

    engine::Ref<InventoryController> _InventoryController;
    bool stackReady_ = false;
};

}  // namespace stampede
