#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/InventoryItem.h"

namespace stampede {

class DataController;
class LoadingController;
class MainMenuController;

// The skin inventory: slot 0 is owned from the start, every other slot is
// bought once with coins. Focusing an owned slot selects it as the saved
// skin; focusing a locked one only previews it, with its price and the buy
// button.
class InventoryController : public engine::SingleInstance<InventoryController> {
public:
    std::vector<InventoryItem> InventoryItems;
    // Preview sprite of each slot.
    std::vector<std::string> Items;
    engine::Ref<engine::Image> ItemSprite;
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::Text> PriceText;
    std::int32_t i = 0;
    std::int32_t tempSelectedItem = 0;
    std::int32_t inventoryItemButtonsLength = 0;

    void Display();
    void UnlockingInventoryItem();
    void SelectInventoryItem(std::int32_t i);
    void BuyInventoryItem();
    void UnlockInventoryItem();
    void cancelInventoryItem();
    void Play();

protected:
    void Start() override;

private:
    void resolve();
    std::int32_t slotCount() const { return static_cast<std::int32_t>(InventoryItems.size()); }

    engine::Ref<MainMenuController> _mainMenuController;
    engine::Ref<DataController> _dataController;
    engine::Ref<LoadingController> _loadingController;
};

}  // namespace stampede
