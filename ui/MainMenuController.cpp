#include "ui/MainMenuController.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/InventoryController.h"

namespace stampede {

void MainMenuController::Start() { SetUpStack(); }

void MainMenuController::SetUpStack() {
    if (stackReady_) return;
    stackReady_ = true;
    _InventoryController = InventoryController::instance();
    for (const auto& panel : panels) {
        if (engine::Canvas* canvas = panel.get()) canvas->setEnabled(false);
    }
    AddPanelToStackAndLoad(panelIndex(MenuPanel::Home));
}

engine::Canvas* MainMenuController::panelAt(int panelIndex) const {
    if (panelIndex < 0 || static_cast<std::size_t>(panelIndex) >= panels.size()) return nullptr;
    return panels[static_cast<std::size_t>(panelIndex)].get();
}

void MainMenuController::AddPanelToStackAndLoad(int panelIndex) {
    engine::Canvas* panel = panelAt(panelIndex);
    if (panel == nullptr) {
        engine::Debug::LogError("the main menu has no panel " + std::to_string(panelIndex));
        return;
    }
    const engine::Canvas* home = panelAt(MenuPanel::Home);
    const bool homeOpen = std::any_of(panelsStack.begin(), panelsStack.end(),
                                      [home](const auto& open) { return open.get() == home; });
    if (homeOpen && !panelsStack.empty()) {
        if (engine::Canvas* top = panelsStack.back().get()) top->setEnabled(false);
    }
    panelsStack.emplace_back(panel);
    panel->setEnabled(true);
    peekInventoryPanel(true);
}

void MainMenuController::RemoveLastPanelFormStack() {
    // The home panel stays at the bottom: there is nothing below it to show.
    if (panelsStack.size() < 2) return;
    peekInventoryPanel(false);
    if (engine::Canvas* top = panelsStack.back().get()) top->setEnabled(false);
    panelsStack.pop_back();
    if (engine::Canvas* below = panelsStack.back().get()) below->setEnabled(true);
    peekInventoryPanel(true);
}

void MainMenuController::peekInventoryPanel(bool _true) {
    if (!_true) return;
    engine::graphics::Camera* camera = MyCamera.get();
    if (camera == nullptr) return;
    const engine::Canvas* inventory = panelAt(MenuPanel::Inventory);
    camera->setEnabled(!panelsStack.empty() && inventory != nullptr && panelsStack.back().get() == inventory);
}

void MainMenuController::setCurtainShown(bool shown) {
    if (engine::Canvas* curtain = panelAt(MenuPanel::LoadingCurtain)) curtain->setEnabled(shown);
}

std::vector<engine::Canvas*> MainMenuController::openPanels() const {
    std::vector<engine::Canvas*> topFirst;
    for (auto it = panelsStack.rbegin(); it != panelsStack.rend(); ++it) topFirst.push_back(it->get());
    return topFirst;
}

ENGINE_REGISTER_AS(MainMenuController, "MainMenuController") {
    cls.base<engine::Behaviour>()
        .operation("AddPanelToStackAndLoad", &MainMenuController::AddPanelToStackAndLoad)
        .operation("RemoveLastPanelFormStack", &MainMenuController::RemoveLastPanelFormStack)
        .operation("peekInventoryPanel", &MainMenuController::peekInventoryPanel)
        .field("panels", &MainMenuController::panels)
        .property("panelsStack", &MainMenuController::openPanels)
        .field("MyCamera", &MainMenuController::MyCamera);
}

}  // namespace stampede
