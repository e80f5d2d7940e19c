#include <gtest/gtest.h>

#include "app/AdNetworkWords.h"

namespace stampede::scenario {
namespace {

TEST(AdNetworkWords, ReadIntoBehaviours) {
    struct Case {
        const char* words;
        bool ok;
        sdk::Outcome kind;
        int code;
        double latency;
    };
    const Case cases[] = {
        {"fill", true, sdk::Outcome::Fill, sdk::UnitBehaviour::kUsualCode, 0.5},
        {"nofill latency 2", true, sdk::Outcome::NoFill, sdk::UnitBehaviour::kUsualCode, 2.0},
        {"error 3", true, sdk::Outcome::Error, 3, 0.5},
        {"  showfail   latency 0 ", true, sdk::Outcome::ShowFail, sdk::UnitBehaviour::kUsualCode, 0.0},
        {"", false, sdk::Outcome::Fill, 0, 0},
        {"boom", false, sdk::Outcome::Fill, 0, 0},
        {"error", false, sdk::Outcome::Fill, 0, 0},
        {"error x", false, sdk::Outcome::Fill, 0, 0},
        {"error -2", false, sdk::Outcome::Fill, 0, 0},
        {"fill latency", false, sdk::Outcome::Fill, 0, 0},
        {"fill latency -1", false, sdk::Outcome::Fill, 0, 0},
        {"fill latency nan", false, sdk::Outcome::Fill, 0, 0},
        {"fill soon", false, sdk::Outcome::Fill, 0, 0},
        {"fill latency 1 more", false, sdk::Outcome::Fill, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const BehaviourParse parsed = parseBehaviour(c.words);
        ASSERT_EQ(parsed.behaviour.has_value(), c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty());
            continue;
        }
        EXPECT_EQ(parsed.behaviour->kind, c.kind);
        EXPECT_EQ(parsed.behaviour->errorCode, c.code);
        EXPECT_DOUBLE_EQ(parsed.behaviour->latency, c.latency);
    }

    EXPECT_EQ(parseInitBehaviour("never").behaviour.value().kind, sdk::InitOutcome::Never);
    const auto failing = parseInitBehaviour("fail latency 1.5");
    ASSERT_TRUE(failing.behaviour);
    EXPECT_EQ(failing.behaviour->kind, sdk::InitOutcome::Fail);
    EXPECT_DOUBLE_EQ(failing.behaviour->latency, 1.5);
    EXPECT_FALSE(parseInitBehaviour("maybe").behaviour);
    EXPECT_FALSE(parseInitBehaviour("ok latency").behaviour);
}

}  // namespace
}  // namespace stampede::scenario
