#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace stampede {

class InventoryController;
class MainMenuController;
class ModeSelectController;

// The home panel: play, settings, inventory, shop, exit, rate us and free
// coins. After a won level the menu skips it and reopens mode and level
// selection on its own.
class MenuController : public engine::SingleInstance<MenuController> {
public:
    // Set by a won level so the main menu reopens mode and level selection;
    // in memory only, false at every start.
    static inline bool FromGameplay = false;

    // The store's app-details page that rate us opens (the application's
    // identifier goes into its query); a setting, https only.
    std::string StoreAppDetailsPage = "https://play.google.com/store/apps/details";

    void PlayBtnClick();
    void SettingBtnClick();
    void InventoryBtnClick();
    void ShopBtnClick();
    void BackBtnClick();
    void rateus();
    void ShowRewaredAD();
    void Loading();

protected:
    void Start() override;

private:
    engine::Ref<MainMenuController> _mainMenuController;
    engine::Ref<InventoryController> _inventoryController;
    engine::Ref<ModeSelectController> _modeSelectController;
};

}  // namespace stampede
