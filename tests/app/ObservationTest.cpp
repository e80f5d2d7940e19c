#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Observation.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace stampede::scenario {
namespace {

Token bare(std::string text) { return Token{text, false, text}; }
Token quoted(std::string text) { return Token{text, true, quote(text)}; }

struct CompareCase {
    const char* name;
    Observed actual;
    CompareOp op;
    Token expected;
    bool holds;
};

class CompareCases : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareCases, Hold) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(compare(c.actual, c.op, c.expected), c.holds)
        << c.name << ": " << c.actual.shown << " " << toString(c.op) << " " << c.expected.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Values, CompareCases,
    ::testing::Values(
        // Ints are exact, also where a relative tolerance would blur them.
        CompareCase{"int equal", Observed::integer(2147483647), CompareOp::Equal, bare("2147483647"), true},
        CompareCase{"int off by one", Observed::integer(2147483647), CompareOp::Equal, bare("2147483646"),
                    false},
        CompareCase{"int as text", Observed::integer(200), CompareOp::Equal, quoted("200"), true},
        // A float equals what print shows for it.
        CompareCase{"float as printed", Observed::real(0.1f), CompareOp::Equal, bare(formatFloat(0.1f)),
                    true},
        CompareCase{"float neighbour", Observed::real(0.1f), CompareOp::Equal, bare("0.10001"), false},
        CompareCase{"float below", Observed::real(0.1f), CompareOp::Less, bare("0.2"), true},
        // Game time is a sum of frame times: the printed value still matches.
        CompareCase{"time printed", Observed::preciseReal(7.016666666666647), CompareOp::Equal,
                    bare("7.01666667"), true},
        CompareCase{"time at least", Observed::preciseReal(6.9999999999999), CompareOp::GreaterEqual,
                    bare("7"), true},
        CompareCase{"time not above", Observed::preciseReal(6.9999999999999), CompareOp::Greater, bare("7"),
                    false},
        CompareCase{"time a frame short", Observed::preciseReal(6.98333), CompareOp::GreaterEqual, bare("7"),
                    false},
        CompareCase{"flag word", Observed::onOff(false, "active", "inactive"), CompareOp::Equal,
                    bare("inactive"), true},
        CompareCase{"flag as bool", Observed::onOff(true, "enabled", "disabled"), CompareOp::Equal,
                    bare("true"), true},
        CompareCase{"flag other word", Observed::onOff(true, "enabled", "disabled"), CompareOp::Equal,
                    bare("active"), false},
        CompareCase{"bool", Observed::boolean(false), CompareOp::NotEqual, bare("true"), true},
        CompareCase{"quoted true is text", Observed::onOff(true, "enabled", "disabled"), CompareOp::Equal,
                    quoted("true"), false},
        CompareCase{"string by content", Observed::string("Level : 1"), CompareOp::Equal, quoted("Level : 1"),
                    true},
        CompareCase{"string contains", Observed::string("Level : 12"), CompareOp::Contains, bare(": 1"),
                    true},
        CompareCase{"string not a number", Observed::string("12"), CompareOp::Greater, bare("3"), false},
        CompareCase{"word ordering fails", Observed::word("absent"), CompareOp::Less, bare("3"), false},
        CompareCase{"list member", Observed::list({"Home", "Shop"}, "[Home, Shop]"), CompareOp::Contains,
                    bare("Shop"), true},
        CompareCase{"list no partial member", Observed::list({"Home", "Shop"}, "[Home, Shop]"),
                    CompareOp::Contains, bare("Sho"), false},
        CompareCase{"list as shown", Observed::list({"Home"}, "[Home]"), CompareOp::Equal, bare("[Home]"),
                    true}));

class ObservedScene : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene("Inspect", [this](engine::Scene&) {
            auto& root = engine::GameObject::Create("Canvas");
            canvas = &root.AddComponent<engine::Canvas>();
            auto& panel = engine::GameObject::Create("Panel", &root);
            group = &panel.AddComponent<engine::CanvasGroup>();
            group->alpha = 0.25f;
            auto& play = engine::GameObject::Create("Play", &panel);
            button = &play.AddComponent<engine::Button>();
            auto& label = engine::GameObject::Create("Label", &play);
            text = &label.AddComponent<engine::Text>();
            text->text = "Go \"now\"";
            auto& bar = engine::GameObject::Create("Bar", &panel);
            scrollbar = &bar.AddComponent<engine::Scrollbar>();
            auto& hidden = engine::GameObject::Create("Hidden", &root);
            hidden.SetActive(false);
            hiddenText = &hidden.AddComponent<engine::Text>();
        });
    }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
    engine::Scrollbar* scrollbar = nullptr;
    engine::Text* hiddenText = nullptr;
};

TEST_F(ObservedScene, ShowsEachKindOfObjectTheWayAScriptReadsIt) {
    EXPECT_EQ(observeObject(canvas).shown, "enabled");
    canvas->setEnabled(false);
    EXPECT_EQ(observeObject(canvas).shown, "disabled");
    EXPECT_EQ(observeObject(group).shown, "0.25");
    EXPECT_EQ(observeObject(text).shown, "\"Go \\\"now\\\"\"");
    EXPECT_EQ(observeObject(text).content, "Go \"now\"");
    scrollbar->setValue(0.5f);
    EXPECT_EQ(observeObject(scrollbar).shown, "0.5");
    EXPECT_EQ(observeObject(button).shown, "interactable");
    EXPECT_EQ(observeObject(&button->gameObject()).shown, "active");
    EXPECT_EQ(observeObject(&hiddenText->gameObject()).shown, "inactive");
    EXPECT_EQ(observeObject(nullptr).shown, "null");

    const engine::Value list = engine::ObjectListValue{{&button->gameObject(), text, nullptr}};
    EXPECT_EQ(observeValue(list).shown, "[Play, Label, null]");
    EXPECT_EQ(observeValue(engine::Value{std::string("a\\b")}).shown, "\"a\\\\b\"");
}

TEST_F(ObservedScene, AButtonInANonInteractableGroupIsNotInteractable) {
    group->interactable = false;
    EXPECT_FALSE(isInteractable(button->gameObject()));
    EXPECT_EQ(observeObject(button).shown, "not-interactable");
    group->setEnabled(false);  // a disabled group locks nothing
    EXPECT_TRUE(isInteractable(button->gameObject()));
}

TEST_F(ObservedScene, AComponentReferenceShowsItsObjectsPathAndNullOnceDestroyed) {
    auto& extra = button->gameObject().AddComponent<engine::Image>();
    EXPECT_EQ(observeObject(&extra).shown, "Canvas/Panel/Play");
    const engine::Ref<engine::Object> held(&button->gameObject());
    engine::Object::Destroy(&button->gameObject());
    step();
    EXPECT_EQ(observeObject(held.get()).shown, "null");
}

TEST_F(ObservedScene, FindsPathsAndInstancesIncludingInactiveObjects) {
    EXPECT_EQ(findPath("Canvas/Panel/Play"), &button->gameObject());
    EXPECT_EQ(findPath("Canvas/Panel/Nope"), nullptr);
    EXPECT_EQ(findPath(""), nullptr);
    EXPECT_EQ(findPath("Canvas//Panel"), nullptr);

    // Text has no single-instance accessor: the first one found, and an
    // inactive one when it is the only one.
    const engine::ClassInfo fake = [] {
        engine::ClassInfo info;
        info.name = "Text";
        info.isInstanceOf = [](const engine::Component& c) {
            return dynamic_cast<const engine::Text*>(&c) != nullptr;
        };
        return info;
    }();
    EXPECT_EQ(findInstance(fake), text);
    engine::Object::Destroy(&text->gameObject());
    step();
    EXPECT_EQ(findInstance(fake), hiddenText);
}

}  // namespace
}  // namespace stampede::scenario
