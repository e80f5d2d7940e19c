#include <gtest/gtest.h>

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/HitEffects.h"
#include "gameplay/HitFeedback.h"
#include "gameplay/LevelFixture.h"

namespace stampede::test {
namespace {

using engine::GameObject;

class HitEffectsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        loadLevel([&] {
            bull = &GameObject::Create("Bull");
            effects = &GameObject::Create("Effects").AddComponent<HitEffects>();
            effects->Bull = bull;
            combo = &GameObject::Create("Combo").AddComponent<engine::Text>();
            effects->Combo = combo;
            person = &GameObject::Create("Person");
        });
        step();
    }
    GameObject* bull = nullptr;
    GameObject* person = nullptr;
    HitEffects* effects = nullptr;
    engine::Text* combo = nullptr;
};

TEST_F(HitEffectsTest, HitsWithinASecondAndAHalfOfEachOtherCountAsACombo) {
    effects->personHit(*person, 5);
    EXPECT_EQ(effects->combo(), 1);
    EXPECT_TRUE(combo->text.empty()) << "one hit is no combo";
    for (int expected = 2; expected <= 3; ++expected) {
        advance(1.4);
        effects->personHit(*person, 5);
        EXPECT_EQ(effects->combo(), expected);
    }
    EXPECT_EQ(combo->text, "\u00d73!");
    advance(1.6);
    effects->personHit(*person, 5);
    EXPECT_EQ(effects->combo(), 1) << "too late: a new count";
}

TEST_F(HitEffectsTest, AHitStopsTheBullForAMomentOnly) {
    effects->personHit(*person, 5);
    EXPECT_TRUE(bull->heldSelf());
    advance(HitEffects::kHitStopSeconds + 0.05);
    EXPECT_FALSE(bull->heldSelf());
}

TEST_F(HitEffectsTest, TheLastKnockDownSlowsTheGameForASecondAndAPauseEndsIt) {
    effects->personHit(*person, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "people still stand";
    effects->personHit(*person, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), HitEffects::kSlowMotionScale);
    advance(0.9);
    EXPECT_TRUE(effects->slowMotion());
    advance(0.2);
    EXPECT_FALSE(effects->slowMotion());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    effects->personHit(*person, 0);
    GameController::instance()->GamePaused();
    step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "a pause never runs slowed down";
}

TEST(HitFeedbackTest, TheThudGrowsWithTheBullsSpeed) {
    EXPECT_EQ(HitFeedback::impactBand(0.0f, 4), 0u);
    EXPECT_EQ(HitFeedback::impactBand(6.0f, 4), 1u);
    EXPECT_EQ(HitFeedback::impactBand(13.0f, 4), 2u);
    EXPECT_EQ(HitFeedback::impactBand(20.0f, 4), 3u) << "a charge";
    EXPECT_EQ(HitFeedback::impactBand(-13.0f, 4), 2u) << "backing into someone counts too";
    EXPECT_EQ(HitFeedback::impactBand(5.0f, 0), 0u);
}

}  // namespace
}  // namespace stampede::test
