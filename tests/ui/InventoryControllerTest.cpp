#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DataController.h"
#include "core/LoadingController.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/SavedStates.h"
#include "ui/InventoryController.h"
#include "ui/MainMenuController.h"

namespace stampede {
namespace {

// Three skin slots priced 0, 150 and 100 on an inventory panel of a
// nine-panel menu; a fresh install has 100 coins.
class InventoryTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene("Menu", [this](engine::Scene&) {
            auto& root = engine::GameObject::Create("Menu");
            store = &root.AddComponent<DataController>();
            menu = &root.AddComponent<MainMenuController>();
            for (std::size_t k = 0; k < kMenuPanelCount; ++k) {
                std::string name(1, 'P');
                name += std::to_string(k);
                menu->panels.emplace_back(&engine::GameObject::Create(name).AddComponent<engine::Canvas>());
            }
            inventory = &root.AddComponent<InventoryController>();
            for (std::int32_t price : {0, 150, 100}) {
                auto& slot =
                    engine::GameObject::Create("Slot" + std::to_string(inventory->InventoryItems.size()));
                inventory->InventoryItems.push_back({&engine::GameObject::Create("Highlight", &slot),
                                                     &engine::GameObject::Create("Lock", &slot), price});
                inventory->Items.push_back("skin_" + std::to_string(inventory->Items.size()));
            }
            inventory->ItemSprite = &engine::GameObject::Create("Preview").AddComponent<engine::Image>();
            auto& buy = engine::GameObject::Create("Buy");
            inventory->Buy = &buy.AddComponent<engine::Button>();
            inventory->PriceText = &engine::GameObject::Create("Price", &buy).AddComponent<engine::Text>();
        });
        step();
    }

    const InventoryItem& slot(int k) const { return inventory->InventoryItems[static_cast<std::size_t>(k)]; }
    bool buyShown() const { return inventory->Buy->gameObject().activeSelf(); }
    // 'L' for a slot with its lock marker, '-' without; '*' marks the highlight.
    std::string slots() const {
        std::string shown;
        for (int k = 0; k < 3; ++k) {
            shown += slot(k).inventoryItemlockButtons->activeSelf() ? 'L' : '-';
            if (slot(k).selectedImage->activeSelf()) shown += '*';
        }
        return shown;
    }
    const engine::Canvas* topPanel() const { return menu->openPanels().front(); }

    DataController* store = nullptr;
    MainMenuController* menu = nullptr;
    InventoryController* inventory = nullptr;
};

TEST_F(InventoryTest, FirstOpeningShowsTheFreeSkinOwnedAndTheRestLocked) {
    inventory->Display();
    EXPECT_EQ(slots(), "-*LL");
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(inventory->ItemSprite->sprite, "skin_0");
    EXPECT_EQ(topPanel(), menu->panels[3].get());
}

TEST_F(InventoryTest, FocusingALockedSkinPreviewsItWithItsPriceAndKeepsTheSavedSkin) {
    inventory->Display();
    inventory->SelectInventoryItem(1);
    EXPECT_TRUE(buyShown());
    EXPECT_EQ(inventory->PriceText->text, "150");
    EXPECT_EQ(inventory->ItemSprite->sprite, "skin_1");
    EXPECT_EQ(slots(), "-L*L");
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 0);

    inventory->cancelInventoryItem();
    EXPECT_EQ(slots(), "-*LL");
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(inventory->ItemSprite->sprite, "skin_0");
}

TEST_F(InventoryTest, TooFewCoinsOpenTheNoticeAndChangeNothing) {
    inventory->Display();
    inventory->SelectInventoryItem(1);
    inventory->BuyInventoryItem();
    EXPECT_EQ(topPanel(), menu->panels[8].get());
    EXPECT_EQ(store->coins(), 100);
    EXPECT_FALSE(store->GetUnlockInventoryItem(1));
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 0);
    EXPECT_TRUE(buyShown());
}

TEST_F(InventoryTest, ExactlyEnoughCoinsBuyTheSkinAndSelectIt) {
    std::vector<std::int32_t> balancesSeen;
    struct CoinProbe : engine::Behaviour {
        std::vector<std::int32_t>* seen = nullptr;
        void heard() { seen->push_back(DataController::instance()->coins()); }
    };
    auto& probe = engine::GameObject::Create("Probe").AddComponent<CoinProbe>();
    probe.seen = &balancesSeen;
    DataController::coinsChanged.subscribe(&probe, &CoinProbe::heard);

    inventory->Display();
    inventory->SelectInventoryItem(2);
    inventory->BuyInventoryItem();
    DataController::coinsChanged.unsubscribe(&probe, &CoinProbe::heard);

    EXPECT_EQ(store->coins(), 0);
    EXPECT_EQ(balancesSeen, std::vector<std::int32_t>{0});
    EXPECT_TRUE(store->GetUnlockInventoryItem(2));
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 2);
    EXPECT_EQ(slots(), "-L-*");
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(topPanel(), menu->panels[3].get());

    // Reopening the inventory focuses the bought skin.
    menu->RemoveLastPanelFormStack();
    inventory->Display();
    EXPECT_EQ(slots(), "-L-*");
    EXPECT_EQ(inventory->tempSelectedItem, 2);
}

// A game killed in the middle of a purchase finds the skin unbought and the
// coins uncharged, or both done; never one without the other.
class InventoryPurchaseTest : public InventoryTest {
protected:
    engine::RuntimeOptions runtimeOptions() override { return test::optionsSavingStates(saved); }
    test::SavedStates* saved = nullptr;
};

TEST_F(InventoryPurchaseTest, IsSavedWholeOrNotAtAll) {
    store->AddCoins(50);
    inventory->Display();
    inventory->SelectInventoryItem(1);
    const std::size_t before = saved->states().size();
    inventory->BuyInventoryItem();
    ASSERT_TRUE(store->GetUnlockInventoryItem(1));

    const auto& states = saved->states();
    ASSERT_GT(states.size(), before);
    for (std::size_t k = before - 1; k < states.size(); ++k) {
        SCOPED_TRACE("saved state " + std::to_string(k));
        const bool owned = test::valueIn(states[k], "InventoryItemUnlocked1").has_value();
        const auto coins = test::valueIn(states[k], "coins");
        const auto selected = test::valueIn(states[k], "lastSelectedInventoryItem");
        if (owned) {
            EXPECT_EQ(coins, std::optional<engine::PreferenceValue>(0));
            EXPECT_EQ(selected, std::optional<engine::PreferenceValue>(1));
        } else {
            EXPECT_EQ(coins, std::optional<engine::PreferenceValue>(150));
            EXPECT_NE(selected, std::optional<engine::PreferenceValue>(1));
        }
    }
}

TEST_F(InventoryTest, AnOwnedSkinIsOwnedInEveryMode) {
    store->AddCoins(50);
    inventory->Display();
    inventory->SelectInventoryItem(1);
    inventory->BuyInventoryItem();
    DataController::setLastSelectedGameMode(1);
    inventory->SelectInventoryItem(1);
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 1);
}

TEST_F(InventoryTest, AnOwnedSkinIsNeverChargedAgain) {
    store->AddCoins(200);
    inventory->Display();
    inventory->SelectInventoryItem(1);
    inventory->BuyInventoryItem();
    ASSERT_EQ(store->coins(), 150);
    inventory->BuyInventoryItem();
    inventory->SelectInventoryItem(0);
    inventory->BuyInventoryItem();
    EXPECT_EQ(store->coins(), 150);
    EXPECT_EQ(topPanel(), menu->panels[3].get());
}

// A saved skin the inventory no longer has (an older build offered more)
// shows the free skin instead of failing.
TEST_F(InventoryTest, ASavedSkinBeyondTheSlotsFallsBackToTheFreeOne) {
    DataController::setLastSelectedInventoryItem(7);
    inventory->Display();
    EXPECT_EQ(inventory->tempSelectedItem, 0);
    EXPECT_EQ(slots(), "-*LL");
    EXPECT_EQ(DataController::lastSelectedInventoryItem(), 0);
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
}  // namespace stampede
