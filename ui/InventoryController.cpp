#include "ui/InventoryController.h"

#include <string>

#include "ads/AdsCall.h"
#include "ads/Handler.h"
#include "core/DataController.h"
#include "core/LoadingController.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "ui/MainMenuController.h"

namespace stampede {

void InventoryController::Start() { resolve(); }

// The level menu may open the inventory before this component has started.
void InventoryController::resolve() {
    if (!_mainMenuController) _mainMenuController = MainMenuController::instance();
    if (!_dataController) _dataController = DataController::instance();
    if (!_loadingController) _loadingController = LoadingController::instance();
}

void InventoryController::Display() {
    resolve();
    UnlockingInventoryItem();
    SelectInventoryItem(DataController::lastSelectedInventoryItem());
    _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::Inventory));
}

void InventoryController::UnlockingInventoryItem() {
    resolve();
    inventoryItemButtonsLength = slotCount();
    if (inventoryItemButtonsLength < 1) return;
    for (i = 0; i < inventoryItemButtonsLength; ++i) {
        const InventoryItem& item = InventoryItems[static_cast<std::size_t>(i)];
        if (item.inventoryItemlockButtons) {
            item.inventoryItemlockButtons->SetActive(!_dataController->GetUnlockInventoryItem(i));
        }
    }
}

void InventoryController::SelectInventoryItem(std::int32_t slot) {
    resolve();
    if (slot < 0 || slot >= slotCount()) {
        // A saved skin the inventory no longer offers: fall back to the free one.
        engine::Debug::LogError("the inventory has no skin slot " + std::to_string(slot) +
                                "; showing slot 0");
        if (slotCount() < 1) return;
        slot = 0;
    }
    const auto index = static_cast<std::size_t>(slot);
    tempSelectedItem = slot;
    if (ItemSprite && index < Items.size()) ItemSprite->sprite = Items[index];
    for (std::int32_t k = 0; k < inventoryItemButtonsLength && k < slotCount(); ++k) {
        if (const auto& highlight = InventoryItems[static_cast<std::size_t>(k)].selectedImage) {
            highlight->SetActive(false);
        }
    }
    const InventoryItem& item = InventoryItems[index];
    if (item.selectedImage) item.selectedImage->SetActive(true);
    if (_dataController->GetUnlockInventoryItem(slot)) {
        DataController::setLastSelectedInventoryItem(slot);
        Buy->gameObject().SetActive(false);
    } else {
        Buy->gameObject().SetActive(true);
        PriceText->text = std::to_string(item.price);
    }
}

void InventoryController::BuyInventoryItem() {
    resolve();
    if (tempSelectedItem < 0 || tempSelectedItem >= slotCount()) return;
    // A skin is bought once: an owned one is never charged again.
    if (_dataController->GetUnlockInventoryItem(tempSelectedItem)) return;
    const std::int32_t balance = _dataController->coins();
    if (balance < InventoryItems[static_cast<std::size_t>(tempSelectedItem)].price) {
        _mainMenuController->AddPanelToStackAndLoad(panelIndex(MenuPanel::InsufficientCoins));
        return;
    }
    UnlockInventoryItem();
    Buy->gameObject().SetActive(false);
}

void InventoryController::UnlockInventoryItem() {
    resolve();
    if (tempSelectedItem < 0 || tempSelectedItem >= slotCount()) return;
    const std::int32_t slot = tempSelectedItem;
    const InventoryItem& item = InventoryItems[static_cast<std::size_t>(slot)];
    // The skin, its price and the selection are saved together or not at all.
    const engine::Preferences::Group purchase;
    _dataController->SetUnlockInventoryItem(slot);
    _dataController->RemoveCoins(item.price);
    engine::Debug::Log(std::to_string(item.price));
    if (item.inventoryItemlockButtons) item.inventoryItemlockButtons->SetActive(false);
    DataController::setLastSelectedInventoryItem(slot);
}

void InventoryController::cancelInventoryItem() {
    SelectInventoryItem(DataController::lastSelectedInventoryItem());
}

void InventoryController::Play() {
    resolve();
    if (Handler* ads = AdsCall::Direct::handler()) ads->ShowInterstitialAd();
    _loadingController->display(Scenes::Gameplay);
}

ENGINE_REGISTER_AS(InventoryController, "InventoryController") {
    cls.base<engine::Behaviour>()
        .operation("Display", &InventoryController::Display)
        .operation("UnlockingInventoryItem", &InventoryController::UnlockingInventoryItem)
        .operation("SelectInventoryItem", &InventoryController::SelectInventoryItem)
        .operation("BuyInventoryItem", &InventoryController::BuyInventoryItem)
        .operation("UnlockInventoryItem", &InventoryController::UnlockInventoryItem)
        .operation("cancelInventoryItem", &InventoryController::cancelInventoryItem)
        .operation("Play", &InventoryController::Play)
        .field("ItemSprite", &InventoryController::ItemSprite)
        .field("Buy", &InventoryController::Buy)
        .field("PriceText", &InventoryController::PriceText)
        .field("i", &InventoryController::i)
        .field("tempSelectedItem", &InventoryController::tempSelectedItem)
        .field("inventoryItemButtonsLength", &InventoryController::inventoryItemButtonsLength);
}

}  // namespace stampede
