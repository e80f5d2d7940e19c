#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "gameplay/BullTextureController.h"
#include "scenes/BullModel.h"
#include "scenes/LevelCatalogue.h"
#include "support/EngineFixture.h"

namespace stampede {
namespace {

class BullSkinTest : public test::EngineFixture {
protected:
    BullTextureController& loadBull() {
        BullTextureController* skins = nullptr;
        loadScene("Bull", [&](engine::Scene&) {
            skins = bull::buildBull("Bull").GetComponent<BullTextureController>();
        });
        step();
        return *skins;
    }
};

TEST_F(BullSkinTest, EverySkinHasItsOwnTextureAndTheFirstIsTheDefault) {
    const auto& textures = bull::skinTextures();
    ASSERT_EQ(textures.size(), levels::skins().size());
    ASSERT_GE(textures.size(), 6u);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(textures[i]->name(), levels::skins()[i].name);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(textures[i]->pixels(), textures[j]->pixels());
    }
    EXPECT_EQ(loadBull().wornSkin(), levels::skins()[0].name);
}

TEST_F(BullSkinTest, ChangeSkinShowsAtOnceAndIsWhatTheNextSceneStartsWith) {
    auto& skins = loadBull();
    skins.ChangeSkin(2);
    EXPECT_EQ(skins.BullMaterial->mainTexture, bull::skinTextures()[2]);
    EXPECT_EQ(engine::Preferences::GetInt(prefkeys::kBullSkin, -1), 2);
    EXPECT_EQ(loadBull().wornSkin(), levels::skins()[2].name);
}

TEST_F(BullSkinTest, AStoredSkinWithoutATextureWearsTheDefaultAndSaysSoOnce) {
    engine::Preferences::SetInt(prefkeys::kBullSkin, 99);
    EXPECT_EQ(loadBull().wornSkin(), levels::skins()[0].name);
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(BullSkinTest, ChangingToASkinThatDoesNotExistKeepsTheCurrentOne) {
    auto& skins = loadBull();
    skins.ChangeSkin(1);
    skins.ChangeSkin(-3);
    EXPECT_EQ(skins.wornSkin(), levels::skins()[1].name);
    EXPECT_EQ(engine::Preferences::GetInt(prefkeys::kBullSkin, -1), 1);
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
}  // namespace stampede
