#pragma once

#include <cstddef>
#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"

namespace stampede {

class InventoryController;

// The main menu's panels by their index into MainMenuController::panels;
// the scene builds one canvas for each, in this order.
enum class MenuPanel : int {
    Home,
    ModeSelection,
    LevelSelection,
    Inventory,
    Settings,
    ExitConfirmation,
    Shop,
    LoadingCurtain,
    InsufficientCoins,
};
inline constexpr std::size_t kMenuPanelCount = 9;
constexpr int panelIndex(MenuPanel panel) { return static_cast<int>(panel); }

// The main menu's full-screen panels, shown one at a time through a stack:
// opening a panel hides the one below, going back shows it again.
class MainMenuController : public engine::SingleInstance<MainMenuController> {
public:
    // Every panel of the menu, indexed by MenuPanel (set in the scene).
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
    engine::Canvas* panelAt(MenuPanel panel) const { return panelAt(panelIndex(panel)); }

    engine::Ref<InventoryController> _InventoryController;
    bool stackReady_ = false;
};

}  // namespace stampede
