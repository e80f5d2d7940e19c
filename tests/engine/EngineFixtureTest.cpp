#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using stampede::test::EngineFixture;
using stampede::test::LogCapture;

class EngineFixtureTest : public EngineFixture {};

struct Listener : engine::Behaviour {
    int heard = 0;
    void hear() { ++heard; }
};

engine::Event<> leftOverEvent;

TEST_F(EngineFixtureTest, StepsAndAdvancesTheClock) {
    step(3, 0.1);
    EXPECT_EQ(engine::Time::frameCount(), 3u);
    EXPECT_NEAR(engine::Time::timeAsDouble(), 0.3, 1e-9);
    advance(0.25, 0.125);
    EXPECT_EQ(engine::Time::frameCount(), 5u);
    EXPECT_NEAR(engine::Time::timeAsDouble(), 0.55, 1e-9);
    advance(0.1, 0.0625);  // the last frame is cut short
    EXPECT_EQ(engine::Time::frameCount(), 7u);
    EXPECT_NEAR(engine::Time::realtimeAsDouble(), 0.65, 1e-9);
}

TEST_F(EngineFixtureTest, CapturesDebugAndErrorLinesSeparately) {
    engine::Debug::Log("hello");
    engine::Debug::LogWarning("careful");
    engine::Debug::LogError("broken");
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"hello", "careful"}));
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"broken"}));
    EXPECT_TRUE(log().containsError("brok"));
    EXPECT_FALSE(log().containsError("hello"));
}

TEST_F(EngineFixtureTest, LoadSceneRunsTheBuilderAndAwakes) {
    Listener* made = nullptr;
    engine::Scene& scene = loadScene(
        "S", [&](engine::Scene&) { made = &engine::GameObject::Create("A").AddComponent<Listener>(); });
    EXPECT_EQ(scene.name(), "S");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isAwake());
    leftOverEvent.subscribe(made, &Listener::hear);
}

// Runs after the test above in declaration order: the static event it left
// subscribed has been cleared by the fixture.
TEST_F(EngineFixtureTest, StaticEventsStartEmpty) { EXPECT_TRUE(leftOverEvent.empty()); }

TEST(EngineLogCapture, StopsCapturingWhenDestroyed) {
    const bool wasEnabled = engine::Logger::stderrEnabled();
    engine::Logger::setStderrEnabled(false);
    std::vector<std::string> seen;
    {
        LogCapture capture;
        engine::Debug::LogError("inside");
        seen = capture.errors();
    }
    LogCapture later;
    engine::Debug::LogError("after");
    engine::Logger::setStderrEnabled(wasEnabled);
    EXPECT_EQ(seen, std::vector<std::string>{"inside"});
    EXPECT_EQ(later.errors(), std::vector<std::string>{"after"});
}

}  // namespace
