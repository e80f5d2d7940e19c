#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace stampede {

class DataController;
class MainMenuController;

// The coin bar shared by the menu panels, with a shortcut to the shop.
class SharedMenuController : public engine::SingleInstance<SharedMenuController> {
public:
    engine::Ref<engine::Text> _CoinText;
    // While this canvas shows, the shop shortcut does nothing.
    engine::Ref<engine::Canvas> containerGO;

    void showCoins();
    void AddCoin(std::int32_t coins);
    void ShopBtnClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<DataController> _dataController;
    engine::Ref<MainMenuController> _mainMenuController;
};

}  // namespace stampede
