#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Scrollbar.h"

namespace stampede {

class SharedMenuController;

// The shop panel: coin grants and its scroll position.
class ShopController : public engine::SingleInstance<ShopController> {
public:
    engine::Ref<engine::Scrollbar> _Shopslider;

    void AddCoin(std::int32_t amount);
    void setShopSlider(float value);

protected:
    void Start() override;

private:
    engine::Ref<SharedMenuController> _sharedMenuController;
};

}  // namespace stampede
