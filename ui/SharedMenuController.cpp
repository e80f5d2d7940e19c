#include "ui/SharedMenuController.h"

#include <string>

#include "core/DataController.h"
#include "engine/Registry.h"
#include "ui/MainMenuController.h"

namespace stampede {

void SharedMenuController::Start() {
    _dataController = DataController::instance();
    _mainMenuController = MainMenuController::instance();
    showCoins();
}

void SharedMenuController::OnEnable() {
    DataController::coinsChanged.subscribe(this, &SharedMenuController::showCoins);
}

void SharedMenuController::OnDisable() {
    DataController::coinsChanged.unsubscribe(this, &SharedMenuController::showCoins);
}

void SharedMenuController::showCoins() {
    _CoinText->text = std::to_string(DataController::instance()->coins());
}

void SharedMenuController::AddCoin(std::int32_t coins) {
    _dataController->AddCoins(coins);
    _CoinText->text = std::to_string(_dataController->coins());
}

void SharedMenuController::ShopBtnClick() {
    if (containerGO->enabled()) return;
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::Shop));
}

ENGINE_REGISTER_AS(SharedMenuController, "SharedMenuController") {
    cls.base<engine::Behaviour>()
        .operation("showCoins", &SharedMenuController::showCoins)
        .operation("AddCoin", &SharedMenuController::AddCoin)
        .operation("ShopBtnClick", &SharedMenuController::ShopBtnClick)
        .field("_CoinText", &SharedMenuController::_CoinText)
        .field("containerGO", &SharedMenuController::containerGO);
}

}  // namespace stampede
