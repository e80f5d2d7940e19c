#include "scenes/MenuAutopilot.h"

#include <stdexcept>
#include <string>

#include "core/DataController.h"
#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "gameplay/Autopilot.h"
#include "scenes/LevelCatalogue.h"
#include "ui/AutopilotButtons.h"
#include "ui/MainMenuController.h"

namespace stampede {
namespace {

// A button the menu was built with; a missing one is a fault of the scene, told by its path.
engine::Button& buttonOf(const MainMenuController& menu, MenuPanel panel, const std::string& path) {
    const engine::Canvas* canvas = menu.panels.at(static_cast<std::size_t>(panelIndex(panel))).get();
    engine::GameObject* object = canvas != nullptr ? canvas->gameObject().find(path) : nullptr;
    engine::Button* found = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (found == nullptr)
        throw std::logic_error("the main menu has no button " + path + " for the autopilot");
    return *found;
}

// Every level of `mode` has been won: the key of the level after the last exists.
bool modeFinished(std::int32_t mode) {
    return engine::Preferences::HasKey(prefkeys::levelUnlocked(mode, levels::levelsPerMode(mode)));
}

}  // namespace

void buildMenuAutopilot(engine::GameObject& manager, const MainMenuController& menu, std::int32_t modeCount) {
    auto nextMode = [modeCount]() -> std::int32_t {
        const std::int32_t current = DataController::lastSelectedGameMode();
        for (std::int32_t step = 1; step < modeCount; ++step) {
            const std::int32_t mode = (current + step) % modeCount;
            if (!modeFinished(mode)) return mode;
        }
        return current;  // every mode finished: keep playing this one
    };
    auto switchMode = [nextMode] { return nextMode() != DataController::lastSelectedGameMode(); };
    auto switchWhenFinished = [switchMode] {
        return modeFinished(DataController::lastSelectedGameMode()) && switchMode();
    };

    auto& pilot = manager.AddComponent<AutopilotButtons>();
    pilot.engaged = [] { return Autopilot::enabled; };
    pilot.rules = {
        {&buttonOf(menu, MenuPanel::InsufficientCoins, "OkButton"), {}},
        {&buttonOf(menu, MenuPanel::ExitConfirmation, "NoButton"), {}},
        {&buttonOf(menu, MenuPanel::Settings, "SaveButton"), {}},
        {&buttonOf(menu, MenuPanel::Shop, "BackButton"), {}},
        {&buttonOf(menu, MenuPanel::Inventory, "PlayButton"), {}},
        {&buttonOf(menu, MenuPanel::LevelSelection, "BackButton"), switchWhenFinished},
        {&buttonOf(menu, MenuPanel::LevelSelection, "PlayButton"), {}},
    };
    for (std::int32_t mode = 0; mode < modeCount; ++mode) {
        pilot.rules.push_back(
            {&buttonOf(menu, MenuPanel::ModeSelection, "Mode" + std::to_string(mode) + "Button"),
             [switchWhenFinished, nextMode, mode] { return switchWhenFinished() && nextMode() == mode; }});
    }
    pilot.rules.push_back({&buttonOf(menu, MenuPanel::ModeSelection, "PlayButton"), {}});
    pilot.rules.push_back({&buttonOf(menu, MenuPanel::Home, "PlayButton"), {}});
}

}  // namespace stampede
