#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Time;
using stampede::test::EngineFixture;

// Writes down what the clocks read in each callback.
struct ClockReader : engine::Behaviour {
    struct Reading {
        std::string where;
        double time;
        float deltaTime;
        unsigned long long frame;
    };
    std::vector<Reading> readings;

    void read(const char* where) {
        readings.push_back({where, Time::timeAsDouble(), Time::deltaTime(), Time::frameCount()});
    }
    void FixedUpdate() override { read("FixedUpdate"); }
    void Update() override {
        read("Update");
        read("Update again");
    }
    void LateUpdate() override { read("LateUpdate"); }
};

class EngineTime : public EngineFixture {};

TEST_F(EngineTime, TimeIsTheSameForEveryReadOfAFrameAndFixedTimeInsideFixedUpdate) {
    auto& reader = GameObject::Create("Clock").AddComponent<ClockReader>();
    step(1, 0.005);
    reader.readings.clear();
    step(1, 0.04);  // 0.045 in all: fixed steps at 0.02 and 0.04
    ASSERT_EQ(reader.readings.size(), 5u);
    const auto& r = reader.readings;
    EXPECT_EQ(r[0].where, "FixedUpdate");
    EXPECT_NEAR(r[0].time, 0.02, 1e-9);
    EXPECT_NEAR(r[1].time, 0.04, 1e-9);
    EXPECT_FLOAT_EQ(r[0].deltaTime, 0.02f);
    EXPECT_FLOAT_EQ(r[1].deltaTime, 0.02f);
    for (std::size_t i = 2; i < r.size(); ++i) {
        EXPECT_NEAR(r[i].time, 0.045, 1e-9) << r[i].where;
        EXPECT_FLOAT_EQ(r[i].deltaTime, 0.04f) << r[i].where;
        EXPECT_EQ(r[i].frame, 2u);
    }
}

struct CapCase {
    double dt;
    float timeScale;
    double expectedDelta;
};

class EngineTimeCap : public EngineTime, public ::testing::WithParamInterface<CapCase> {};

TEST_P(EngineTimeCap, DeltaTimeNeverExceedsTheMaximumTimestep) {
    const CapCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    step(1, c.dt);
    EXPECT_NEAR(Time::deltaTime(), c.expectedDelta, 1e-6);
    EXPECT_NEAR(Time::timeAsDouble(), c.expectedDelta, 1e-6);
    EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime() + 1e-6f);
    EXPECT_NEAR(Time::realtimeAsDouble(), c.dt, 1e-9);  // real time is never capped
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineTimeCap,
                         ::testing::Values(CapCase{0.1, 1.0f, 0.1}, CapCase{1.0, 1.0f, 1.0 / 3.0},
                                           CapCase{0.1, 2.0f, 0.2}, CapCase{0.3, 2.0f, 1.0 / 3.0},
                                           CapCase{1.0, 0.5f, 1.0 / 6.0}, CapCase{1.0, 0.0f, 0.0}));

TEST_F(EngineTime, FastTimeScaleCapsTheFixedStepCatchUpToo) {
    struct Counter : engine::Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = GameObject::Create("C").AddComponent<Counter>();
    step(1, 0.0);
    Time::setTimeScale(4.0f);
    step(1, 0.3);  // 1.2 s of game time asked for, 1/3 s allowed
    EXPECT_EQ(counter.steps, 16);
}

TEST_F(EngineTime, TimeScaleScalesGameTimeButNotRealOrUnscaledTime) {
    struct Counter : engine::Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = GameObject::Create("C").AddComponent<Counter>();
    Time::setTimeScale(0.5f);
    step(4, 0.1);
    EXPECT_NEAR(Time::timeAsDouble(), 0.2, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-6);
    EXPECT_NEAR(Time::realtimeAsDouble(), 0.4, 1e-9);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(counter.steps, 10);  // fixed steps follow game time

    Time::setTimeScale(0.0f);
    step(10, 0.1);
    EXPECT_EQ(counter.steps, 10);  // none at time scale 0
    EXPECT_NEAR(Time::timeAsDouble(), 0.2, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 1.4, 1e-5);
    EXPECT_EQ(Time::frameCount(), 14u);

    Time::setTimeScale(-3.0f);  // a negative scale stops time rather than reversing it
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(EngineTime, SmoothDeltaTimeEqualsAConstantDtAndFollowsAChange) {
    step(10, 0.02);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
    step(1, 0.1);
    EXPECT_GT(Time::smoothDeltaTime(), 0.02f);
    EXPECT_LT(Time::smoothDeltaTime(), 0.1f);
    step(200, 0.1);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.1f, 1e-5);
}

TEST_F(EngineTime, ClockStartsAtZeroBeforeTheFirstFrame) {
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    step(1, -1.0);  // a clock that went backwards counts as no time
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 1u);
}

}  // namespace
