#include "ui/ShopController.h"

#include "engine/Registry.h"
#include "ui/SharedMenuController.h"

namespace stampede {

void ShopController::Start() { _sharedMenuController = SharedMenuController::instance(); }

void ShopController::AddCoin(std::int32_t amount) { _sharedMenuController->AddCoin(amount); }

void ShopController::setShopSlider(float value) { _Shopslider->setValue(value); }

ENGINE_REGISTER_AS(ShopController, "ShopController") {
    cls.base<engine::Behaviour>()
        .operation("AddCoin", &ShopController::AddCoin)
        .operation("setShopSlider", &ShopController::setShopSlider)
        .field("_Shopslider", &ShopController::_Shopslider);
}

}  // namespace stampede
