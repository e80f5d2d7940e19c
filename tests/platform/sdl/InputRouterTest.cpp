// Pointer presses land on the topmost UI control or on the play area, and
// SDL's events become the game's buttons, axes and keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "gameplay/MouseLookAdvanced.h"
#include "platform/sdl/InputRouter.h"
#include "scenes/SceneKit.h"
#include "support/EngineFixture.h"

namespace {

using namespace stampede::scenekit;
using platform::sdl::InputRouter;

SDL_Event mouseButton(bool down, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
    return event;
}

SDL_Event mouseMotion(float x, float y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(x);
    event.motion.y = static_cast<Sint32>(y);
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

SDL_Event finger(Uint32 type, float fx, float fy, SDL_FingerID id = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = fx;
    event.tfinger.y = fy;
    return event;
}

SDL_Event key(SDL_Keycode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    return event;
}

SDL_Event wheel(float notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    return event;
}

// The window matches the reference layout (1920 x 1080), so layout sizes
// are window pixels.
class InputRouterTest : public stampede::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        router_ = std::make_unique<InputRouter>(runtime().input());
        router_->setWindowSize(1920, 1080);
    }

    void build(const std::function<void()>& content) {
        loadScene("Ui", [&](engine::Scene&) { content(); });
        step();
    }

    // One frame's events against the UI as drawn now.
    void send(const std::vector<SDL_Event>& events) {
        elements_ = platform::sdl::collectUi(platform::sdl::uiScaleFor(1920, 1080));
        router_->setUi(&elements_);
        for (const SDL_Event& event : events) router_->handle(event);
        runtime().input().beginFrame();
    }

    void click(float x, float y) { send({mouseButton(true, x, y), mouseButton(false, x, y)}); }

    engine::Button& countedButton(const std::string& name, engine::GameObject& parent, Place place) {
        auto& made = button(name, parent, place, name);
        made.onClick.AddListener([this, name] { clicked_.push_back(name); });
        return made;
    }

    engine::InputState& input() { return runtime().input(); }

    std::unique_ptr<InputRouter> router_;
    std::vector<platform::sdl::UiElement> elements_;
    std::vector<std::string> clicked_;
};

const Place kMiddle = at(0.5f, 0.5f, {0.0f, 0.0f}, {400.0f, 200.0f});
const Place kMiddleWide = at(0.5f, 0.5f, {0.0f, 0.0f}, {600.0f, 300.0f});

// Makes a button whose clicks are counted by name.
using CountedButton = std::function<engine::Button&(const std::string&, engine::GameObject&, Place)>;

struct PressCase {
    const char* name;
    std::function<void(const CountedButton&)> build;
    float x, y;
    std::vector<std::string> clicked;
    bool gameSeesPress;
};

class PressRouting : public InputRouterTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRouting, GoesToTheTopmostUsableControlOrToThePlayArea) {
    const PressCase& c = GetParam();
    build([&] {
        c.build([this](const std::string& name, engine::GameObject& parent, Place place) -> engine::Button& {
            return countedButton(name, parent, place);
        });
    });
    send({mouseButton(true, c.x, c.y)});
    EXPECT_EQ(input().button(0), c.gameSeesPress);
    send({mouseButton(false, c.x, c.y)});
    EXPECT_EQ(clicked_, c.clicked);
    EXPECT_FALSE(input().button(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressRouting,
    ::testing::Values(
        PressCase{"lone_button",
                  [](const CountedButton& counted) { counted("A", canvas("C", {}).gameObject(), kMiddle); },
                  960,
                  540,
                  {"A"},
                  false},
        PressCase{"beside_the_button_is_the_play_area",
                  [](const CountedButton& counted) { counted("A", canvas("C", {}).gameObject(), kMiddle); },
                  100,
                  100,
                  {},
                  true},
        PressCase{"later_sibling_is_on_top",
                  [](const CountedButton& counted) {
                      auto& root = canvas("C", {}).gameObject();
                      counted("A", root, kMiddleWide);
                      counted("B", root, kMiddle);
                  },
                  960,
                  540,
                  {"B"},
                  false},
        PressCase{"higher_canvas_wins_though_built_first",
                  [](const CountedButton& counted) {
                      counted("B", canvas("Top", {5}).gameObject(), kMiddle);
                      counted("A", canvas("Low", {0}).gameObject(), kMiddleWide);
                  },
                  960,
                  540,
                  {"B"},
                  false},
        PressCase{"a_covering_image_refuses_and_keeps_the_press",
                  [](const CountedButton& counted) {
                      auto& root = canvas("C", {}).gameObject();
                      counted("A", root, kMiddle);
                      image("Cover", root, kMiddleWide, colors::kDim);
                  },
                  960,
                  540,
                  {},
                  false},
        PressCase{"a_disabled_button_refuses_and_keeps_the_press",
                  [](const CountedButton& counted) {
                      counted("A", canvas("C", {}).gameObject(), kMiddle).interactable = false;
                  },
                  960,
                  540,
                  {},
                  false},
        PressCase{"a_hidden_canvas_leaves_the_press_to_the_game",
                  [](const CountedButton& counted) {
                      counted("A", canvas("C", {0, false, false}).gameObject(), kMiddle);
                  },
                  960,
                  540,
                  {},
                  true},
        PressCase{"a_group_that_lets_presses_through",
                  [](const CountedButton& counted) {
                      auto& root = canvas("C", {}).gameObject();
                      root.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
                      counted("A", root, kMiddle);
                  },
                  960,
                  540,
                  {},
                  true},
        PressCase{"an_overlay_blocks_the_canvases_below",
                  [](const CountedButton& counted) {
                      counted("A", canvas("Low", {0}).gameObject(), kMiddle);
                      canvas("Overlay", {10, true});
                  },
                  960,
                  540,
                  {},
                  false}),
    [](const ::testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

TEST_F(InputRouterTest, AClickNeedsTheReleaseOnTheSameControl) {
    build([&] { countedButton("A", canvas("C", {}).gameObject(), kMiddle); });
    send({mouseButton(true, 960, 540), mouseMotion(100, 100, -860, -440), mouseButton(false, 100, 100)});
    EXPECT_TRUE(clicked_.empty());
    // The press belonged to the UI: moving off the button steers nothing.
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
    EXPECT_FALSE(input().button(0));
}

TEST_F(InputRouterTest, DraggingAScrollbarSetsItsValueAndDoesNotSteer) {
    engine::Scrollbar* bar = nullptr;
    build([&] {
        auto& object =
            panel("Volume", canvas("C", {}).gameObject(), at(0.5f, 0.5f, {0.0f, 0.0f}, {1000.0f, 50.0f}));
        object.AddComponent<engine::Image>();
        bar = &object.AddComponent<engine::Scrollbar>();
    });
    send({mouseButton(true, 460 + 250, 540)});
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    send({mouseMotion(460 + 800, 540, 550, 0)});
    EXPECT_FLOAT_EQ(bar->value(), 0.8f);
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
    send({mouseMotion(5000, 540, 3740, 0), mouseButton(false, 5000, 540)});
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(engine::Selectable::currentSelection(), bar);
}

TEST_F(InputRouterTest, ADragOnThePlayAreaSteersWithPointerButtonZero) {
    build([&] { countedButton("A", canvas("C", {}).gameObject(), kMiddle); });
    send({mouseButton(true, 100, 900)});
    send({mouseMotion(130, 880, 30, -20)});
    EXPECT_TRUE(input().button(0));
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), 2.0f);  // up is positive
    EXPECT_FLOAT_EQ(input().pointerX(), 130.0f);
    EXPECT_FLOAT_EQ(input().pointerY(), 1080.0f - 880.0f);
}

TEST_F(InputRouterTest, TheFirstFingerIsButtonZeroAndOthersAreIgnored) {
    build([&] { countedButton("A", canvas("C", {}).gameObject(), kMiddle); });
    send({finger(SDL_FINGERDOWN, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 0.5f, 0.5f, 8)});
    EXPECT_TRUE(input().button(0));
    EXPECT_TRUE(clicked_.empty());  // the second finger, on the button, is not a press
    send({finger(SDL_FINGERUP, 0.5f, 0.5f, 8)});
    EXPECT_TRUE(input().button(0));
    send({finger(SDL_FINGERUP, 0.1f, 0.5f)});
    EXPECT_FALSE(input().button(0));
    // A tap on the button clicks it, and the game does not see it.
    send({finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.5f)});
    EXPECT_EQ(clicked_, std::vector<std::string>{"A"});
    EXPECT_FALSE(input().buttonDown(0));
}

TEST_F(InputRouterTest, TouchEventsSynthesisedAsMouseEventsAreNotCountedTwice) {
    build([] {});
    SDL_Event synthetic = mouseButton(true, 100, 100);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    send({synthetic});
    EXPECT_FALSE(input().button(0));
}

TEST_F(InputRouterTest, MouseButtonsWheelAndKeys) {
    build([] {});
    send({mouseButton(true, 10, 10, SDL_BUTTON_RIGHT), wheel(2.0f), key(SDLK_SPACE, true),
          key(SDLK_LSHIFT, true), key(SDLK_ESCAPE, true), key(SDLK_a, true)});
    EXPECT_TRUE(input().button(1));
    EXPECT_FALSE(input().button(0));
    EXPECT_FLOAT_EQ(input().axis("Mouse ScrollWheel"), 0.2f);
    for (const char* name : {"Space", "Left Shift", "Escape", "A"})
        EXPECT_TRUE(input().keyDown(name)) << name;
    send({key(SDLK_a, false)});
    EXPECT_TRUE(input().keyUp("A"));
    EXPECT_FLOAT_EQ(input().axis("Mouse ScrollWheel"), 0.0f);  // this frame's wheel only
}

// The free-look camera sinks on the shift key as the keyboard reports it.
TEST_F(InputRouterTest, LeftShiftFromTheKeyboardSinksTheFreeLookCamera) {
    stampede::MouseLookAdvanced* look = nullptr;
    build(
        [&] { look = &engine::GameObject::Create("FreeLook").AddComponent<stampede::MouseLookAdvanced>(); });
    input().lockState = engine::CursorLockMode::Locked;
    const float height = look->transform().position().y;
    send({key(SDLK_SPACE, true), key(SDLK_LSHIFT, true)});
    step();
    EXPECT_FLOAT_EQ(look->verticalAcceleration, -1.0f) << "Left Shift wins over Space";
    EXPECT_LT(look->transform().position().y, height);
}

struct AxisCase {
    std::vector<SDL_Keycode> held;
    float horizontal, vertical;
};

class MovementKeys : public InputRouterTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(MovementKeys, DriveHorizontalAndVertical) {
    build([] {});
    std::vector<SDL_Event> events;
    for (SDL_Keycode code : GetParam().held) events.push_back(key(code, true));
    send(events);
    EXPECT_EQ(input().axis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(input().axis("Vertical"), GetParam().vertical);
    events.clear();
    for (SDL_Keycode code : GetParam().held) events.push_back(key(code, false));
    send(events);
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovementKeys,
                         ::testing::Values(AxisCase{{SDLK_a}, -1, 0}, AxisCase{{SDLK_d}, 1, 0},
                                           AxisCase{{SDLK_LEFT}, -1, 0}, AxisCase{{SDLK_RIGHT}, 1, 0},
                                           AxisCase{{SDLK_w}, 0, 1}, AxisCase{{SDLK_UP}, 0, 1},
                                           AxisCase{{SDLK_s}, 0, -1}, AxisCase{{SDLK_DOWN}, 0, -1},
                                           AxisCase{{SDLK_a, SDLK_d}, 0, 0},
                                           AxisCase{{SDLK_d, SDLK_RIGHT, SDLK_w}, 1, 1}));

}  // namespace
