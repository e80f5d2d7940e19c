// The main menu: nine full-screen panels shown one at a time through the
// panel stack, the coin bar above them, the rate-us pop-up, the menu's music
// and click sounds, and the loading overlay. Each panel's controls are laid
// out in a 1920 x 920 frame that keeps clear of the side banners along the
// top of the screen and shrinks on screens short of room; backgrounds fill
// the screen.
//
// Object paths (every button also carries a ButtonSound):
//   MenuManager                          DataController, ApplicationController, MainMenuController,
//                                        MenuController, ModeSelectController, LevelMenuController,
//                                        InventoryController, SettingsController, ExitController,
//                                        ShopController, WornSkin
//   MenuSound                            MenuSoundController; MenuSound/Music AudioSource (looped)
//   PreviewStage                         the inventory's 3D preview: Plinth, Bull (BullModel, disabled
//                                        BullTextureController, SkinPreview)
//   PreviewPivot                         CameraRotation; PreviewPivot/PreviewCamera Camera, the inventory's
//                                        preview camera (MainMenuController.MyCamera), PreviewFraming;
//                                        PreviewLight Light
//   HomePanel                            panel 0: Title, PlayButton, SettingsButton, InventoryButton,
//                                        ShopButton, RateUsButton, FreeCoinsButton, BackButton
//   ModePanel                            panel 1: Mode0Button, Mode1Button, PlayButton, BackButton
//   LevelPanel                           panel 2: Background, Levels/Level0..Level9 (each with Lock),
//                                        LevelScrollbar, PlayButton, BackButton
//   InventoryPanel                       panel 3 (InventoryHandler): Background/Top, Bottom, Left, Right
//                                        around the Preview window (clear, Frame0..Frame7), Title,
//                                        Slots/Slot0..Slot5 (each with Highlight, Lock, Price), BuyButton
//                                        (with PriceText), CancelButton, PlayButton, BackButton
//   SettingsPanel                        panel 4: SfxScrollbar, MusicScrollbar, SaveButton
//   ExitPanel                            panel 5: Question, YesButton, NoButton
//   ShopPanel                            panel 6: Offers/Coins500.., ShopScrollbar, LeftButton, RightButton,
//                                        BackButton
//   LoadingCurtain                       panel 7: not on the stack, above the panels, takes every press
//   NoCoinsPanel                         panel 8: Message, OkButton, ShopButton
//   CoinBar                              SharedMenuController: CoinText, ShopButton
//   RateUsPopup                          RateUsController (CanvasGroup alpha 0 while hidden): RateButton,
//                                        LaterButton
//   LoadingOverlay                       Canvas (hidden), LoadingController
//   AdCurtain                            Canvas, LoadingAds (inactive); the ad manager's curtain
// With the autopilot on, MenuManager's AutopilotButtons plays the menu on its own (scenes/MenuAutopilot).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/MenuSoundController.h"
#include "core/ApplicationController.h"
#include "core/DataController.h"
#include "engine/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "gameplay/BullTextureController.h"
#include "gameplay/CameraRotation.h"
#include "scenes/AdCurtain.h"
#include "scenes/BullModel.h"
#include "scenes/ClickSounds.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/MenuAutopilot.h"
#include "scenes/PreviewFraming.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SkinPreview.h"
#include "scenes/SoundSetup.h"
#include "scenes/Sounds.h"
#include "scenes/UiSprites.h"
#include "scenes/WornSkin.h"
#include "ui/ExitController.h"
#include "ui/InventoryController.h"
#include "ui/InventoryHandler.h"
#include "ui/LevelMenuController.h"
#include "ui/MainMenuController.h"
#include "ui/MenuController.h"
#include "ui/ModeSelectController.h"
#include "ui/RateUsController.h"
#include "ui/SettingsController.h"
#include "ui/SharedMenuController.h"
#include "ui/ShopController.h"
#include "ui/SkinTag.h"

namespace stampede {
namespace {

using namespace scenekit;

// ---- configured values
constexpr int kLoadingTimeToLoad = 2;
const std::vector<const char*> kModeNames{"Classic", "Stampede Rush"};
constexpr std::array<std::int32_t, 4> kShopOffers{500, 1200, 2500, 6000};
// What LevelMenuController.CustomLevelUnlocking unlocks; no control of the menu calls it.
constexpr std::int32_t kCustomMode = 0;
constexpr std::int32_t kCustomLevelUnlock = 0;

// Above the panels: the coin bar, then the pop-up, then the curtain.
constexpr int kCoinBarOrder = 5;
constexpr int kPopupOrder = 50;
constexpr int kCurtainOrder = 100;

// Positions are in the frame under the side banners (see menuPanel).
constexpr glm::vec2 kFrame{1920.0f, scenekit::kUnderSideBanners};
constexpr float kTitleY = 0.09f;
constexpr glm::vec2 kTitleSize{1000.0f, 140.0f};
constexpr float kBottomRowY = 0.92f;
constexpr glm::vec2 kWideButton{520.0f, 120.0f};
constexpr glm::vec2 kSmallButton{260.0f, 110.0f};

// The inventory's window onto the 3D preview, as anchors of the frame.
constexpr glm::vec2 kPreviewWindowMin{0.27f, 0.17f};
constexpr glm::vec2 kPreviewWindowMax{0.73f, 0.586f};
constexpr glm::vec4 kPreviewFrameColor{0.3f, 0.32f, 0.42f, 1.0f};
constexpr glm::vec4 kPreviewSky{0.2f, 0.28f, 0.42f, 1.0f};
// The preview stage, in metres: a plinth with its top at y = 0 and the
// camera above it on its -Z side, far enough for the bull to fit the window.
constexpr float kPlinthRadius = 2.0f;
constexpr float kPlinthHeight = 0.3f;
constexpr float kBullYaw = 215.0f;
constexpr glm::vec3 kCameraPosition{0.0f, 3.0f, -8.5f};
constexpr glm::vec3 kCameraTarget{0.0f, 0.3f, 0.0f};
constexpr float kLightSideDegrees = 25.0f;

// A locked item's cover: a dim rectangle over all of it, its corners rounded
// as the item's are, with a padlock in the middle; shown and hidden as one object.
engine::Image& lockCover(engine::GameObject& item, float iconSize, float cornerRadius) {
    auto& cover = image("Lock", item, fill(), colors::kDim);
    cover.cornerRadius = cornerRadius;
    image("Padlock", cover.gameObject(), at(0.5f, 0.5f, {0.0f, 0.0f}, {iconSize, iconSize}), glm::vec4(1.0f),
          sprites::kLock);
    return cover;
}

// Calls a no-argument operation of `target` whenever the bar moves.
void callOnChange(engine::Scrollbar& bar, engine::Component& target, std::string operation) {
    bar.onValueChanged.AddListener([ref = engine::Ref<engine::Component>(&target), operation](float) {
        if (engine::Component* component = ref.get()) engine::Registry::invoke(*component, operation);
    });
}

// The renderer draws the track (the bar's image), the filled part and the knob.
engine::Scrollbar& scrollbar(const std::string& name, engine::GameObject& parent, Place place) {
    auto& object = panel(name, parent, place);
    auto& track = object.AddComponent<engine::Image>();
    track.color = colors::kDim;
    track.cornerRadius = std::min(place.size.x, place.size.y) / 2.0f;
    return object.AddComponent<engine::Scrollbar>();
}

engine::Button& backButton(engine::GameObject& parent, MainMenuController& menu) {
    auto& back = iconButton("BackButton", parent, framed(0.06f, kBottomRowY, {0.0f, 0.0f}, {200.0f, 110.0f}),
                            "Back", sprites::kBack)
                     .button;
    back.onClick.bind(menu, "RemoveLastPanelFormStack");
    return back;
}

// A canvas whose controls keep clear of the side banners.
engine::Canvas& menuCanvas(const std::string& name, CanvasLayer layer) {
    auto& c = canvas(name, layer);
    clearOfBanners(c, {BannerGroup::SideBanners}, kFrame);
    return c;
}

engine::Canvas& menuPanel(const std::string& name, const std::string& title) {
    auto& c = menuCanvas(name, {});
    image("Background", c.gameObject(), fill(), colors::kNight);
    if (!title.empty())
        text("Title", c.gameObject(), framed(0.5f, kTitleY, {0.0f, 0.0f}, kTitleSize), title, 96);
    return c;
}

struct Controllers {
    MainMenuController& menu;
    MenuController& home;
    ModeSelectController& modes;
    LevelMenuController& levels;
    InventoryController& inventory;
    SettingsController& settings;
    ExitController& exit;
    ShopController& shop;
    WornSkin& wornSkin;
};

engine::Canvas& buildHome(Controllers& c) {
    auto& panelCanvas = menuPanel("HomePanel", "");
    auto& root = panelCanvas.gameObject();
    text("Title", root, framed(0.5f, 0.14f, {0.0f, 0.0f}, {1000.0f, 220.0f}), "Stampede", 180);
    iconButton("PlayButton", root, framed(0.5f, 0.40f, {0.0f, 0.0f}, {600.0f, 160.0f}), "Play",
               sprites::kPlay)
        .button.onClick.bind(c.home, "PlayBtnClick");
    struct Row {
        const char* name;
        const char* label;
        const char* operation;
        float x;
        const char* icon;
    };
    for (const Row& row : {Row{"InventoryButton", "Skins", "InventoryBtnClick", 0.3f, sprites::kStar},
                           Row{"ShopButton", "Shop", "ShopBtnClick", 0.5f, sprites::kCoin},
                           Row{"SettingsButton", "Settings", "SettingBtnClick", 0.7f, sprites::kSettings}}) {
        iconButton(row.name, root, framed(row.x, 0.60f, {0.0f, 0.0f}, {360.0f, 120.0f}), row.label, row.icon)
            .button.onClick.bind(c.home, row.operation);
    }
    iconButton("FreeCoinsButton", root, framed(0.5f, 0.77f, {0.0f, 0.0f}, {560.0f, 100.0f}),
               "Free coins (video)", sprites::kCoin)
        .button.onClick.bind(c.home, "ShowRewaredAD");
    iconButton("BackButton", root, framed(0.06f, kBottomRowY, {0.0f, 0.0f}, {200.0f, 110.0f}), "Exit",
               sprites::kBack)
        .button.onClick.bind(c.home, "BackBtnClick");
    // Opens the rate-us pop-up; its controller is bound once the pop-up exists.
    button("RateUsButton", root, framed(0.94f, kBottomRowY, {0.0f, 0.0f}, {200.0f, 110.0f}), "Rate us");
    return panelCanvas;
}

engine::Canvas& buildModes(Controllers& c) {
    auto& panelCanvas = menuPanel("ModePanel", "Choose a mode");
    auto& root = panelCanvas.gameObject();
    const float step = 1.0f / static_cast<float>(kModeNames.size() + 1);
    for (std::size_t mode = 0; mode < kModeNames.size(); ++mode) {
        auto& modeButton =
            button("Mode" + std::to_string(mode) + "Button", root,
                   framed(step * static_cast<float>(mode + 1), 0.45f, {0.0f, 0.0f}, {520.0f, 340.0f}),
                   kModeNames[mode]);
        modeButton.onClick.bind(c.modes, "ModeSelectOnBtnClick", {static_cast<std::int32_t>(mode)});
        c.modes.ModeImages.emplace_back(&modeButton);
    }
    auto& play =
        iconButton("PlayButton", root, framed(0.5f, 0.84f, {0.0f, 0.0f}, kWideButton), "Play", sprites::kPlay)
            .button;
    play.onClick.bind(c.modes, "PlayBtnClick");
    play.onClick.bind(c.levels, "AnimateLevelSelection");
    backButton(root, c.menu);
    return panelCanvas;
}

engine::Canvas& buildLevels(Controllers& c) {
    auto& panelCanvas = menuPanel("LevelPanel", "Choose a level");
    auto& root = panelCanvas.gameObject();
    c.levels.LevelSelectionBGAnimator = root.child("Background")->GetComponent<engine::Image>();
    auto& grid = panel("Levels", root, framed({{0.15f, 0.2f}, {0.85f, 0.72f}, {0.0f, 0.0f}, {0.0f, 0.0f}}));
    // One button for each level of the gameplay scene, in rows of five.
    constexpr int kColumns = 5;
    const int count = levels::levelCount();
    const int rows = (count + kColumns - 1) / kColumns;
    for (int level = 0; level < count; ++level) {
        const float x = (static_cast<float>(level % kColumns) + 0.5f) / kColumns;
        const float y = (static_cast<float>(level / kColumns) + 0.5f) / static_cast<float>(rows);
        auto& levelButton = button("Level" + std::to_string(level), grid,
                                   at(x, y, {0.0f, 0.0f}, {200.0f, 200.0f}), std::to_string(level + 1));
        levelButton.onClick.bind(c.levels, "OnClickSelectLevel", {static_cast<std::int32_t>(level)});
        // Locked until the panel's refresh, which every way of opening it runs.
        levelButton.interactable = false;
        auto& lock = lockCover(levelButton.gameObject(), 110.0f, kButtonCorner);
        c.levels.levelButtons.emplace_back(&levelButton);
        c.levels.lockButtons.emplace_back(&lock.gameObject());
    }
    auto& bar = scrollbar("LevelScrollbar", root, framed(0.93f, 0.46f, {0.0f, 0.0f}, {40.0f, 440.0f}));
    c.levels.ScrollBarAnimator = &bar;
    auto& play =
        iconButton("PlayButton", root, framed(0.5f, 0.86f, {0.0f, 0.0f}, kWideButton), "Play", sprites::kPlay)
            .button;
    play.onClick.bind(c.levels, "Play");
    c.levels.LevelSelectionPlayAnimator = &play;
    backButton(root, c.menu);
    c.levels.customMode = kCustomMode;
    c.levels.customLevelUnlock = kCustomLevelUnlock;
    return panelCanvas;
}

engine::Canvas& buildInventory(Controllers& c) {
    // The background leaves a window where the preview camera's bull shows
    // through: four pieces around the window, each reaching past the
    // screen's edge, so window and hole match on any screen.
    auto& panelCanvas = menuCanvas("InventoryPanel", {});
    auto& root = panelCanvas.gameObject();
    const Place window = framed({kPreviewWindowMin, kPreviewWindowMax, {}, {}});
    auto& background = panel("Background", root, window);
    constexpr float kBeyond = 10000.0f;  // past any screen's edge, also in a frame shrunk to a third
    image("Top", background, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -kBeyond / 2}, {0.0f, kBeyond}},
          colors::kNight);
    image("Bottom", background, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, kBeyond / 2}, {0.0f, kBeyond}},
          colors::kNight);
    image("Left", background, at(0.0f, 0.5f, {-kBeyond / 2, 0.0f}, {kBeyond, kBeyond}), colors::kNight);
    image("Right", background, at(1.0f, 0.5f, {kBeyond / 2, 0.0f}, {kBeyond, kBeyond}), colors::kNight);
    text("Title", root, framed(0.5f, kTitleY, {0.0f, 0.0f}, kTitleSize), "Skins", 96);
    root.AddComponent<InventoryHandler>();
    // Clear, so the 3D bull is what the player sees; still the slot's sprite holder.
    auto& preview = image("Preview", root, window, {1.0f, 1.0f, 1.0f, 0.0f}, sprites::skin(0));
    c.inventory.ItemSprite = &preview;
    // The preview camera keeps the bull inside this window at every screen shape.
    c.menu.MyCamera->gameObject().AddComponent<PreviewFraming>().Window =
        preview.gameObject().GetComponent<engine::RectLayout>();
    // A thin frame just outside the window: four edges and the four corner squares between them.
    constexpr float kFrameWidth = 6.0f, kOut = kFrameWidth / 2;
    const Place frame[] = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -kOut}, {0.0f, kFrameWidth}},
                           {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, kOut}, {0.0f, kFrameWidth}},
                           {{0.0f, 0.0f}, {0.0f, 1.0f}, {-kOut, 0.0f}, {kFrameWidth, 0.0f}},
                           {{1.0f, 0.0f}, {1.0f, 1.0f}, {kOut, 0.0f}, {kFrameWidth, 0.0f}},
                           at(0.0f, 0.0f, {-kOut, -kOut}, {kFrameWidth, kFrameWidth}),
                           at(1.0f, 0.0f, {kOut, -kOut}, {kFrameWidth, kFrameWidth}),
                           at(0.0f, 1.0f, {-kOut, kOut}, {kFrameWidth, kFrameWidth}),
                           at(1.0f, 1.0f, {kOut, kOut}, {kFrameWidth, kFrameWidth})};
    for (std::size_t piece = 0; piece < std::size(frame); ++piece)
        image("Frame" + std::to_string(piece), preview.gameObject(), frame[piece], kPreviewFrameColor);
    auto& slots = panel("Slots", root, framed({{0.1f, 0.62f}, {0.9f, 0.78f}, {0.0f, 0.0f}, {0.0f, 0.0f}}));
    // One slot for each of the bull's skins; slot 0 is free.
    const auto& skins = levels::skins();
    for (std::size_t slot = 0; slot < skins.size(); ++slot) {
        const float x = (static_cast<float>(slot) + 0.5f) / static_cast<float>(skins.size());
        // The skin's own picture, untinted.
        auto slotButton = labelledButton("Slot" + std::to_string(slot), slots,
                                         at(x, 0.5f, {0.0f, 0.0f}, {170.0f, 150.0f}), "");
        slotButton.background.sprite = sprites::skin(slot);
        slotButton.background.color = glm::vec4(1.0f);
        slotButton.button.onClick.bind(c.inventory, "SelectInventoryItem", {static_cast<std::int32_t>(slot)});
        auto& slotObject = slotButton.button.gameObject();
        auto& highlight = image("Highlight", slotObject, fill(), {1.0f, 0.85f, 0.2f, 0.45f});
        auto& lock = lockCover(slotObject, 72.0f, 0.0f);
        const std::int32_t price = skins[slot].price;
        auto& tag = slotObject.AddComponent<SkinTag>();
        tag.slot = static_cast<std::int32_t>(slot);
        tag.price = price;
        tag.label = &text("Price", slotObject, at(0.5f, 0.88f, {0.0f, 0.0f}, {170.0f, 40.0f}),
                          SkinTag::textFor(slot == 0, false, price), 30);
        c.inventory.InventoryItems.push_back({&highlight.gameObject(), &lock.gameObject(), price});
        c.inventory.Items.push_back(sprites::skin(slot));
    }
    auto& buy = button("BuyButton", root, framed(0.5f, 0.9f, {-300.0f, 0.0f}, kSmallButton), "Buy");
    buy.onClick.bind(c.inventory, "BuyInventoryItem");
    c.inventory.Buy = &buy;
    // Left of the buy button, shown and hidden with it.
    auto& price =
        text("PriceText", buy.gameObject(), at(0.0f, 0.5f, {-110.0f, 0.0f}, {200.0f, 60.0f}), "", 44);
    price.alignment = engine::TextAlignment::Right;
    c.inventory.PriceText = &price;
    button("CancelButton", root, framed(0.5f, 0.9f, {0.0f, 0.0f}, kSmallButton), "Cancel")
        .onClick.bind(c.inventory, "cancelInventoryItem");
    auto& play = iconButton("PlayButton", root, framed(0.5f, 0.9f, {320.0f, 0.0f}, kSmallButton), "Play",
                            sprites::kPlay)
                     .button;
    play.onClick.bind(c.wornSkin, "WearSelectedSkin");
    play.onClick.bind(c.inventory, "Play");
    backButton(root, c.menu);
    return panelCanvas;
}

engine::Canvas& buildSettings(Controllers& c) {
    auto& panelCanvas = menuPanel("SettingsPanel", "Settings");
    auto& root = panelCanvas.gameObject();
    text("SfxLabel", root, framed(0.3f, 0.33f, {0.0f, 0.0f}, {400.0f, 80.0f}), "Effects", 56);
    auto& sfx = scrollbar("SfxScrollbar", root, framed(0.6f, 0.33f, {0.0f, 0.0f}, {700.0f, 50.0f}));
    callOnChange(sfx, c.settings, "MasterVol");
    c.settings.MasterSliderVol = &sfx;
    text("MusicLabel", root, framed(0.3f, 0.5f, {0.0f, 0.0f}, {400.0f, 80.0f}), "Music", 56);
    auto& music = scrollbar("MusicScrollbar", root, framed(0.6f, 0.5f, {0.0f, 0.0f}, {700.0f, 50.0f}));
    callOnChange(music, c.settings, "MusicVol");
    c.settings.MusicSliderVol = &music;
    button("SaveButton", root, framed(0.5f, 0.8f, {0.0f, 0.0f}, kWideButton), "Save")
        .onClick.bind(c.settings, "Save");
    return panelCanvas;
}

engine::Canvas& buildExit(Controllers& c) {
    auto& panelCanvas = menuPanel("ExitPanel", "");
    auto& root = panelCanvas.gameObject();
    text("Question", root, framed(0.5f, 0.33f, {0.0f, 0.0f}, {1400.0f, 160.0f}), "Leave the game?", 96);
    button("YesButton", root, framed(0.5f, 0.56f, {-220.0f, 0.0f}, {360.0f, 130.0f}), "Yes")
        .onClick.bind(c.exit, "Yes");
    button("NoButton", root, framed(0.5f, 0.56f, {220.0f, 0.0f}, {360.0f, 130.0f}), "No")
        .onClick.bind(c.exit, "No");
    return panelCanvas;
}

engine::Canvas& buildShop(Controllers& c) {
    auto& panelCanvas = menuPanel("ShopPanel", "Shop");
    auto& root = panelCanvas.gameObject();
    auto& offers = panel("Offers", root, framed({{0.12f, 0.2f}, {0.88f, 0.68f}, {0.0f, 0.0f}, {0.0f, 0.0f}}));
    for (std::size_t k = 0; k < kShopOffers.size(); ++k) {
        const std::int32_t amount = kShopOffers[k];
        const float x = (static_cast<float>(k) + 0.5f) / static_cast<float>(kShopOffers.size());
        iconButton("Coins" + std::to_string(amount), offers, at(x, 0.5f, {0.0f, 0.0f}, {300.0f, 300.0f}),
                   "+" + std::to_string(amount), sprites::kCoin)
            .button.onClick.bind(c.shop, "AddCoin", {amount});
    }
    auto& bar = scrollbar("ShopScrollbar", root, framed(0.5f, 0.78f, {0.0f, 0.0f}, {900.0f, 30.0f}));
    c.shop._Shopslider = &bar;
    button("LeftButton", root, framed(0.06f, 0.44f, {0.0f, 0.0f}, {120.0f, 160.0f}), "<")
        .onClick.bind(c.shop, "setShopSlider", {0.0f});
    button("RightButton", root, framed(0.94f, 0.44f, {0.0f, 0.0f}, {120.0f, 160.0f}), ">")
        .onClick.bind(c.shop, "setShopSlider", {1.0f});
    backButton(root, c.menu);
    return panelCanvas;
}

engine::Canvas& buildCurtain(Controllers&) {
    return loadingScreen("LoadingCurtain",
                         {.sortingOrder = kCurtainOrder, .blocksInputBelow = true, .shown = false});
}

engine::Canvas& buildNoCoins(Controllers& c) {
    auto& panelCanvas = menuPanel("NoCoinsPanel", "");
    auto& root = panelCanvas.gameObject();
    text("Message", root, framed(0.5f, 0.33f, {0.0f, 0.0f}, {1400.0f, 160.0f}), "Not enough coins", 96);
    button("OkButton", root, framed(0.5f, 0.56f, {0.0f, 0.0f}, {360.0f, 130.0f}), "OK")
        .onClick.bind(c.menu, "RemoveLastPanelFormStack");
    return panelCanvas;
}

SharedMenuController& buildCoinBar(engine::Canvas& shopPanel) {
    auto& bar = menuCanvas("CoinBar", {.sortingOrder = kCoinBarOrder});
    auto& root = bar.gameObject();
    // Right under the side banners' strip along the top of the screen.
    auto& strip = panel("Strip", root, framed(0.87f, 0.07f, {0.0f, 0.0f}, {400.0f, 100.0f}));
    image("Background", strip, fill(), colors::kDim).cornerRadius = kPanelCorner;
    image("CoinIcon", strip, at(0.12f, 0.5f, {0.0f, 0.0f}, {70.0f, 70.0f}), glm::vec4(1.0f), sprites::kCoin);
    auto& coinText = text("CoinText", strip, at(0.5f, 0.5f, {0.0f, 0.0f}, {200.0f, 80.0f}), "", 56);
    auto& shared = root.AddComponent<SharedMenuController>();
    shared._CoinText = &coinText;
    shared.containerGO = &shopPanel;
    button("ShopButton", strip, at(0.88f, 0.5f, {0.0f, 0.0f}, {80.0f, 80.0f}), "+")
        .onClick.bind(shared, "ShopBtnClick");
    return shared;
}

void buildRateUsPopup(engine::GameObject& rateUsButton, MenuController& home) {
    auto& popup = menuCanvas("RateUsPopup", {.sortingOrder = kPopupOrder, .blocksInputBelow = true});
    auto& root = popup.gameObject();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    auto& rateUs = root.AddComponent<RateUsController>();
    rateUs.containerGO = &group;
    image("Dim", root, fill(), colors::kDim);
    auto& box = panel("Box", root, framed(0.5f, 0.5f, {0.0f, 0.0f}, {900.0f, 520.0f}));
    auto& boxBackground = image("Background", box, fill(), {0.12f, 0.14f, 0.22f, 1.0f});
    boxBackground.cornerRadius = kPanelCorner;
    boxBackground.raised = true;
    text("Question", box, at(0.5f, 0.25f, {0.0f, 0.0f}, {820.0f, 140.0f}), "Enjoying Stampede? Rate us!", 56);
    auto& rate = button("RateButton", box, at(0.3f, 0.75f, {0.0f, 0.0f}, {300.0f, 120.0f}), "Rate");
    rate.onClick.bind(home, "rateus");
    rate.onClick.bind(rateUs, "hide");
    button("LaterButton", box, at(0.7f, 0.75f, {0.0f, 0.0f}, {300.0f, 120.0f}), "Later")
        .onClick.bind(rateUs, "hide");
    rateUsButton.GetComponent<engine::Button>()->onClick.bind(rateUs, "display");
}

void buildMenuSound() {
    auto& sound = buildSoundController<MenuSoundController, MenuAudioPool>("MenuSound", sounds::menuMusic());
    // One source plays the track and takes the music volume.
    sound.menuMusicSource = sound.audioMusic;
}

// The inventory's 3D preview: a bull on a plinth at the origin, and the
// camera on a pivot the player turns by dragging, lit from the camera's side
// so the bull reads from every angle. The camera runs only while the
// inventory is the visible panel.
void buildPreview(Controllers& c) {
    auto& stage = engine::GameObject::Create("PreviewStage");
    auto& plinth = engine::GameObject::Create("Plinth", &stage);
    plinth.transform().localPosition = {0.0f, -kPlinthHeight / 2, 0.0f};
    plinth.AddComponent<engine::graphics::MeshFilter>().mesh =
        engine::graphics::makeCylinder(kPlinthRadius, kPlinthHeight, engine::graphics::Detail::High);
    plinth.AddComponent<engine::graphics::MeshRenderer>().sharedMaterial =
        std::make_shared<engine::graphics::Material>("Plinth", glm::vec4(0.62f, 0.55f, 0.45f, 1.0f));

    auto& previewBull = bull::buildBull("Bull", &stage);
    // Three-quarter view of the bull's head from where the camera starts.
    previewBull.transform().setLocalEulerAngles({0.0f, kBullYaw, 0.0f});
    // The preview wears the looked-at skin, not the stored one: the
    // controller only lends its material and skin list.
    previewBull.GetComponent<BullTextureController>()->setEnabled(false);
    previewBull.AddComponent<SkinPreview>().Inventory = &c.inventory;

    auto& pivot = engine::GameObject::Create("PreviewPivot");
    pivot.AddComponent<CameraRotation>();
    auto& cameraObject = engine::GameObject::Create("PreviewCamera", &pivot);
    cameraObject.transform().localPosition = kCameraPosition;
    // The look point sits below the bull's middle, so the bull stands in the
    // window, which is a little above the screen's centre.
    cameraObject.transform().LookAt(kCameraTarget);
    auto& camera = cameraObject.AddComponent<engine::graphics::Camera>();
    camera.depth = 1.0f;
    camera.backgroundColor = kPreviewSky;
    camera.setEnabled(false);
    c.menu.MyCamera = &camera;
    auto& light = engine::GameObject::Create("PreviewLight", &pivot);
    light.transform().localPosition = kCameraPosition;
    light.transform().LookAt({0.0f, 0.0f, 0.0f});
    light.transform().Rotate({0.0f, 1.0f, 0.0f}, kLightSideDegrees, engine::Space::World);
    light.AddComponent<engine::graphics::Light>();
}

}  // namespace

void buildMainmenuScene(engine::Scene& scene) {
    auto& manager = engine::GameObject::Create("MenuManager");
    manager.AddComponent<DataController>();
    manager.AddComponent<ApplicationController>();
    Controllers c{manager.AddComponent<MainMenuController>(),
                  manager.AddComponent<MenuController>(),
                  manager.AddComponent<ModeSelectController>(),
                  manager.AddComponent<LevelMenuController>(),
                  manager.AddComponent<InventoryController>(),
                  manager.AddComponent<SettingsController>(),
                  manager.AddComponent<ExitController>(),
                  manager.AddComponent<ShopController>(),
                  manager.AddComponent<WornSkin>()};

    buildMenuSound();

    buildPreview(c);

    // One builder for each panel, at the panel's index.
    using Builder = engine::Canvas& (*)(Controllers&);
    struct PanelBuilder {
        MenuPanel panel;
        Builder build;
    };
    static constexpr PanelBuilder kPanels[] = {
        {MenuPanel::Home, buildHome},
        {MenuPanel::ModeSelection, buildModes},
        {MenuPanel::LevelSelection, buildLevels},
        {MenuPanel::Inventory, buildInventory},
        {MenuPanel::Settings, buildSettings},
        {MenuPanel::ExitConfirmation, buildExit},
        {MenuPanel::Shop, buildShop},
        {MenuPanel::LoadingCurtain, buildCurtain},
        {MenuPanel::InsufficientCoins, buildNoCoins},
    };
    static_assert(std::size(kPanels) == kMenuPanelCount, "every menu panel has its builder");
    std::array<engine::Canvas*, kMenuPanelCount> built{};
    for (const PanelBuilder& entry : kPanels)
        built[static_cast<std::size_t>(panelIndex(entry.panel))] = &entry.build(c);
    c.menu.panels.assign(built.begin(), built.end());
    auto builtPanel = [&built](MenuPanel panel) -> engine::Canvas& {
        return *built[static_cast<std::size_t>(panelIndex(panel))];
    };
    auto& home = builtPanel(MenuPanel::Home);
    auto& shop = builtPanel(MenuPanel::Shop);
    auto& noCoins = builtPanel(MenuPanel::InsufficientCoins);
    button("ShopButton", noCoins.gameObject(), framed(0.5f, 0.75f, {0.0f, 0.0f}, {360.0f, 110.0f}),
           "Get coins")
        .onClick.bind(buildCoinBar(shop), "ShopBtnClick");
    buildRateUsPopup(*home.gameObject().child("RateUsButton"), c.home);

    buildLoadingOverlay(kLoadingTimeToLoad);
    buildMenuAutopilot(manager, c.menu, static_cast<std::int32_t>(kModeNames.size()));
    buildAdCurtain();
    addClickSounds(scene, false);
}

}  // namespace stampede
