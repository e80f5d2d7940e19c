#include "ui/MenuController.h"

#include "ads/AdsCall.h"
#include "ads/Handler.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/InventoryController.h"
#include "ui/MainMenuController.h"
#include "ui/MenuCurtain.h"
#include "ui/ModeSelectController.h"
#include "ui/StoreLink.h"

namespace stampede {

void MenuController::Start() {
    _mainMenuController = MainMenuController::instance();
    _inventoryController = InventoryController::instance();
    _modeSelectController = ModeSelectController::instance();
    // The panel stack must show only the home panel before a return from a
    // won level reopens the selection panels on top of it.
    _mainMenuController->SetUpStack();
    if (FromGameplay) {
        PlayBtnClick();
        _modeSelectController->PlayBtnClick();
        FromGameplay = false;
    }
}

void MenuController::PlayBtnClick() {
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::ModeSelection));
    _modeSelectController->SelectedMode();
    Loading();
}

void MenuController::SettingBtnClick() {
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::Settings));
}

void MenuController::InventoryBtnClick() { _inventoryController->Display(); }

void MenuController::ShopBtnClick() {
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::Shop));
}

void MenuController::BackBtnClick() {
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::ExitConfirmation));
    if (Handler* ads = AdsCall::Direct::handler()) ads->ShowInterstitialAd();
}

void MenuController::rateus() {
    const std::optional<std::string> url =
        appDetailsUrl(StoreAppDetailsPage, engine::Application::identifier());
    if (!url) {
        engine::Debug::LogError(
            "rate us: the store page \"" + StoreAppDetailsPage +
            "\" is not an https address without query, or the application has no identifier");
        return;
    }
    engine::Application::OpenURL(*url);
}

void MenuController::ShowRewaredAD() {
    if (Handler* ads = AdsCall::Direct::handler()) ads->ShowRewardedVideo();
}

void MenuController::Loading() {
    StartCoroutine(curtainSequence(_mainMenuController, &askForLargeBannerAndInterstitial));
}

ENGINE_REGISTER_AS(MenuController, "MenuController") {
    cls.staticReset([] { MenuController::FromGameplay = false; });
    cls.base<engine::Behaviour>()
        .operation("PlayBtnClick", &MenuController::PlayBtnClick)
        .operation("SettingBtnClick", &MenuController::SettingBtnClick)
        .operation("InventoryBtnClick", &MenuController::InventoryBtnClick)
        .operation("ShopBtnClick", &MenuController::ShopBtnClick)
        .operation("BackBtnClick", &MenuController::BackBtnClick)
        .operation("rateus", &MenuController::rateus)
        .operation("ShowRewaredAD", &MenuController::ShowRewaredAD)
        .operation("Loading", &MenuController::Loading)
        .staticField("FromGameplay", &MenuController::FromGameplay)
        .field("StoreAppDetailsPage", &MenuController::StoreAppDetailsPage);
}

}  // namespace stampede
