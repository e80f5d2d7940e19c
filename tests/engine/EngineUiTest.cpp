#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Visibility.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Scrollbar;
using engine::Selectable;
using stampede::test::CallLog;
using stampede::test::EngineFixture;
using stampede::test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Optional;

// A panel controller as the game writes them: handlers bound by name, a
// static event followed while enabled, a sequence running in the background.
class PanelController : public engine::Behaviour {
public:
    static inline engine::Event<> coinsChanged;
    int clicks = 0, heard = 0, ticks = 0, updates = 0;
    std::vector<float> volumes;

    void PlayBtnClick() { ++clicks; }
    void SetVolume(float v) { volumes.push_back(v); }
    void onCoins() { ++heard; }
    engine::Coroutine ticking() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }

protected:
    void OnEnable() override { coinsChanged.subscribe(this, &PanelController::onCoins); }
    void OnDisable() override { coinsChanged.unsubscribe(this, &PanelController::onCoins); }
    void Update() override { ++updates; }
};

ENGINE_REGISTER_AS(PanelController, "PanelController") {
    cls.operation("PlayBtnClick", &PanelController::PlayBtnClick)
        .operation("SetVolume", &PanelController::SetVolume);
}

class EngineUi : public EngineFixture {
protected:
    // Canvas "Menu" > Panel (controller, group) > Play (button)
    void SetUp() override {
        EngineFixture::SetUp();
        registerPanelController();
        canvasObject = &GameObject::Create("Menu");
        canvas = &canvasObject->AddComponent<Canvas>();
        panel = &GameObject::Create("Panel", canvasObject);
        controller = &panel->AddComponent<PanelController>();
        group = &panel->AddComponent<CanvasGroup>();
        play = &GameObject::Create("Play", panel).AddComponent<Button>();
        play->onClick.bind(*controller, "PlayBtnClick");
        step();
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    PanelController* controller = nullptr;
    CanvasGroup* group = nullptr;
    Button* play = nullptr;
};

TEST_F(EngineUi, DisabledCanvasOnlyStopsDrawingAndInput) {
    controller->StartCoroutine(controller->ticking());
    canvas->setEnabled(false);
    EXPECT_FALSE(engine::ui::isVisible(play->gameObject()));
    EXPECT_THAT(play->Press(), Optional(HasSubstr("not visible")));
    EXPECT_EQ(controller->clicks, 0);

    const int updates = controller->updates;
    step(3);
    PanelController::coinsChanged.raise();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(controller->updates, updates + 3);
    EXPECT_EQ(controller->ticks, 3);
    EXPECT_EQ(controller->heard, 1);  // still subscribed

    canvas->setEnabled(true);
    EXPECT_EQ(play->Press(), std::nullopt);
    EXPECT_EQ(controller->clicks, 1);
}

TEST_F(EngineUi, DeactivatedCanvasObjectDisablesEverythingBelow) {
    controller->StartCoroutine(controller->ticking());
    canvasObject->SetActive(false);
    const int updates = controller->updates;
    step(3);
    PanelController::coinsChanged.raise();
    EXPECT_EQ(controller->updates, updates);
    EXPECT_EQ(controller->ticks, 0);
    EXPECT_EQ(controller->heard, 0);  // unsubscribed in OnDisable
    EXPECT_THAT(play->Press(), Optional(HasSubstr("not active")));
    canvasObject->SetActive(true);
    step(2);
    EXPECT_EQ(controller->ticks, 0);  // the sequence ended with the deactivation
    EXPECT_EQ(play->Press(), std::nullopt);
}

TEST_F(EngineUi, NestedGroupsMultiplyTheirAlphasAndDisabledGroupsCountForNothing) {
    auto& inner = play->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    inner.alpha = 0.4f;
    EXPECT_FLOAT_EQ(engine::ui::effectiveAlpha(play->gameObject()), 0.2f);
    EXPECT_FLOAT_EQ(engine::ui::effectiveAlpha(*panel), 0.5f);
    inner.setEnabled(false);
    EXPECT_FLOAT_EQ(engine::ui::effectiveAlpha(play->gameObject()), 0.5f);
    group->alpha = 0.0f;
    EXPECT_FALSE(engine::ui::isVisible(play->gameObject()));
    EXPECT_THAT(play->Press(), Optional(HasSubstr("not visible")));
}

struct ClickCase {
    const char* name;
    void (*arrange)(EngineUi&, Button&, CanvasGroup&, Canvas&);
    const char* reason;  // nullptr: the click goes through
};

class EngineUiClick : public EngineUi, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EngineUiClick, ButtonClickFiresOnlyWhenUsable) {
    const ClickCase& c = GetParam();
    c.arrange(*this, *play, *group, *canvas);
    const auto reason = play->Press();
    if (c.reason == nullptr) {
        EXPECT_EQ(reason, std::nullopt);
        EXPECT_EQ(controller->clicks, 1);
    } else {
        EXPECT_THAT(reason, Optional(HasSubstr(c.reason)));
        EXPECT_EQ(controller->clicks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineUiClick,
    ::testing::Values(
        ClickCase{"Usable", [](EngineUi&, Button&, CanvasGroup&, Canvas&) {}, nullptr},
        ClickCase{"Inactive",
                  [](EngineUi&, Button& b, CanvasGroup&, Canvas&) { b.gameObject().SetActive(false); },
                  "not active"},
        ClickCase{"Disabled", [](EngineUi&, Button& b, CanvasGroup&, Canvas&) { b.setEnabled(false); },
                  "not enabled"},
        ClickCase{"NotInteractable",
                  [](EngineUi&, Button& b, CanvasGroup&, Canvas&) { b.interactable = false; },
                  "not interactable"},
        ClickCase{"CanvasDisabled", [](EngineUi&, Button&, CanvasGroup&, Canvas& c) { c.setEnabled(false); },
                  "not visible"},
        ClickCase{"FadedOut", [](EngineUi&, Button&, CanvasGroup& g, Canvas&) { g.alpha = 0.0f; },
                  "not visible"},
        ClickCase{"GroupNotInteractable",
                  [](EngineUi&, Button&, CanvasGroup& g, Canvas&) { g.interactable = false; },
                  "canvas group"},
        ClickCase{"GroupLetsPressesThrough",
                  [](EngineUi&, Button&, CanvasGroup& g, Canvas&) { g.blocksRaycasts = false; },
                  "canvas group"},
        ClickCase{"LockingGroupDisabled",
                  [](EngineUi&, Button&, CanvasGroup& g, Canvas&) {
                      g.interactable = false;
                      g.setEnabled(false);
                  },
                  nullptr},
        ClickCase{"CoveredByOverlay",
                  [](EngineUi&, Button&, CanvasGroup&, Canvas&) {
                      auto& overlay = GameObject::Create("Loading").AddComponent<Canvas>();
                      overlay.sortingOrder = 10;
                      overlay.blocksInputBelow = true;
                  },
                  "overlay Loading"},
        ClickCase{"HiddenOverlayDoesNotCover",
                  [](EngineUi&, Button&, CanvasGroup&, Canvas&) {
                      auto& overlay = GameObject::Create("Loading").AddComponent<Canvas>();
                      overlay.sortingOrder = 10;
                      overlay.blocksInputBelow = true;
                      overlay.setEnabled(false);
                  },
                  nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineUi, ButtonOutsideAnyCanvasCannotBeClicked) {
    auto& loose = GameObject::Create("Loose").AddComponent<Button>();
    loose.onClick.bind(*controller, "PlayBtnClick");
    EXPECT_THAT(loose.Press(), Optional(HasSubstr("not visible")));
    EXPECT_EQ(controller->clicks, 0);
}

TEST_F(EngineUi, BindingsRunBeforeCodeListenersAndSkipDestroyedTargets) {
    std::vector<std::string> order;
    play->onClick.AddListener([&] { order.push_back("listener"); });
    EXPECT_EQ(play->Press(), std::nullopt);
    EXPECT_EQ(controller->clicks, 1);
    EXPECT_THAT(order, ElementsAre("listener"));
    engine::Object::Destroy(controller);
    step();
    EXPECT_EQ(play->Press(), std::nullopt);
    EXPECT_THAT(order, ElementsAre("listener", "listener"));
}

TEST_F(EngineUi, BindingAnUnregisteredOperationFailsClearly) {
    try {
        play->onClick.bind(*controller, "NoSuchHandler");
        FAIL() << "no error";
    } catch (const engine::RegistryError& error) {
        EXPECT_THAT(error.what(), HasSubstr("NoSuchHandler"));
        EXPECT_THAT(error.what(), HasSubstr("PanelController"));
    }
}

TEST_F(EngineUi, FailingClickHandlerIsLoggedAndDoesNotEscapeThePress) {
    play->onClick.AddListener([] { throw std::runtime_error("handler broke"); });
    EXPECT_NO_THROW({ EXPECT_EQ(play->Press(), std::nullopt); });
    EXPECT_EQ(controller->clicks, 1);
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("handler broke")));
}

// ---------------------------------------------------------------- selection

struct Tracked : Selectable {
    std::vector<std::string>* log;
    std::string name;
    Tracked(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnSelect() override { log->push_back(name + " selected"); }
    void OnDeselect() override { log->push_back(name + " deselected"); }
};

TEST_F(EngineUi, SelectMovesTheCurrentSelectionAndIgnoresInteractability) {
    std::vector<std::string> log;
    auto& a = GameObject::Create("A", panel).AddComponent<Tracked>(&log, "A");
    auto& b = GameObject::Create("B", panel).AddComponent<Tracked>(&log, "B");
    EXPECT_EQ(Selectable::currentSelection(), nullptr);
    a.Select();
    a.Select();  // again: nothing
    b.interactable = false;
    b.Select();
    EXPECT_THAT(log, ElementsAre("A selected", "A deselected", "B selected"));
    EXPECT_EQ(Selectable::currentSelection(), &b);
    EXPECT_TRUE(b.isSelected());
    EXPECT_FALSE(a.isSelected());
    engine::Object::Destroy(&b.gameObject());
    step();
    EXPECT_EQ(Selectable::currentSelection(), nullptr);
}

// ---------------------------------------------------------------- scroll bar

TEST_F(EngineUi, ScrollbarClampsAndRaisesOnlyOnAChange) {
    auto& bar = GameObject::Create("Volume", panel).AddComponent<Scrollbar>();
    bar.onValueChanged.bind(*controller, "SetVolume");
    std::vector<float> heard;
    bar.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    for (float v : {0.5f, 0.5f, 2.0f, 1.0f, -1.0f, 0.0f, 0.25f}) bar.setValue(v);
    EXPECT_THAT(heard, ElementsAre(0.5f, 1.0f, 0.0f, 0.25f));
    EXPECT_THAT(controller->volumes, ElementsAre(0.5f, 1.0f, 0.0f, 0.25f));
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    bar.setValue(std::numeric_limits<float>::quiet_NaN());  // e.g. a drag over a zero-width bar
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(EngineUi, ScrollbarDragIsRefusedWhenNotUsable) {
    auto& bar = GameObject::Create("Volume", panel).AddComponent<Scrollbar>();
    group->interactable = false;
    EXPECT_THAT(bar.Drag(0.7f), Optional(HasSubstr("canvas group")));
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    group->interactable = true;
    EXPECT_EQ(bar.Drag(0.7f), std::nullopt);
    EXPECT_FLOAT_EQ(bar.value(), 0.7f);
}

}  // namespace
