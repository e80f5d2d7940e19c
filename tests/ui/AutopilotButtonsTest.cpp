#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/AutopilotButtons.h"

namespace stampede {
namespace {

// Two buttons on a canvas, pressed by the autopilot in priority order.
class AutopilotButtonsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene("Menu", [this](engine::Scene&) {
            auto& root = engine::GameObject::Create("Canvas");
            root.AddComponent<engine::Canvas>();
            for (const char* name : {"First", "Second"}) {
                auto& button = engine::GameObject::Create(name, &root).AddComponent<engine::Button>();
                button.onClick.AddListener([this, name] { pressed.emplace_back(name); });
                buttons.push_back(&button);
            }
            pilot = &root.AddComponent<AutopilotButtons>();
            pilot->rules = {{buttons[0], [this] { return firstWanted; }}, {buttons[1], {}}};
        });
        step();
    }

    std::vector<engine::Button*> buttons;
    AutopilotButtons* pilot = nullptr;
    std::vector<std::string> pressed;
    bool firstWanted = true;
};

TEST_F(AutopilotButtonsTest, PressesTheFirstUsableButtonAfterItsDwell) {
    advance(0.9);
    EXPECT_TRUE(pressed.empty());
    advance(0.2);
    EXPECT_EQ(pressed, std::vector<std::string>{"First"});
    advance(1.1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"First", "First"}));
}

TEST_F(AutopilotButtonsTest, SkipsButtonsThatCannotBePressedOrAreNotWanted) {
    buttons[0]->interactable = false;
    advance(1.1);
    EXPECT_EQ(pressed, std::vector<std::string>{"Second"});
    buttons[0]->interactable = true;
    firstWanted = false;
    advance(1.1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Second", "Second"}));
}

TEST_F(AutopilotButtonsTest, PressesNothingWhileDisengaged) {
    bool on = false;
    pilot->engaged = [&on] { return on; };
    advance(2.0);
    EXPECT_TRUE(pressed.empty());
    on = true;
    advance(1.1);
    EXPECT_EQ(pressed, std::vector<std::string>{"First"});
}

// A screen that changes restarts the wait, so nothing is pressed in passing.
TEST_F(AutopilotButtonsTest, AChangeOfCandidateStartsTheDwellAgain) {
    advance(0.6);
    buttons[0]->interactable = false;
    advance(0.6);
    EXPECT_TRUE(pressed.empty());
    advance(0.5);
    EXPECT_EQ(pressed, std::vector<std::string>{"Second"});
}

}  // namespace
}  // namespace stampede
