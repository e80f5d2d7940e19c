#include <gtest/gtest.h>

#include "core/DataController.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/HitReaction.h"
#include "scenes/SceneHarness.h"

namespace stampede {
namespace {

class LevelSoundTest : public test::GameSceneTest {};

// A person's hit thud is an effect: made with the level, it starts at the
// saved effect volume and follows a change in the settings.
TEST_F(LevelSoundTest, APersonsHitSoundFollowsTheEffectVolume) {
    startInGameplayWithoutAds();
    auto* person = engine::FindObjectOfType<HitReaction>();
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->HitSound);
    EXPECT_FLOAT_EQ(person->HitSound->volume(), DataController::instance()->sfxVolume());
    DataController::instance()->setSfxVolume(0.25f);
    EXPECT_FLOAT_EQ(person->HitSound->volume(), 0.25f);
}

}  // namespace
}  // namespace stampede
