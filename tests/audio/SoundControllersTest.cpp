#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/ButtonSound.h"
#include "audio/GameplaySoundController.h"
#include "audio/MenuSoundController.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TraceListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace stampede {
namespace {

engine::AudioClipPtr clip(const std::string& name) {
    auto made = std::make_shared<engine::AudioClip>();
    made->name = name;
    made->lengthSeconds = 0.05f;
    return made;
}

// Every sound started, by clip name, with its volume.
class SoundLog : public engine::TraceListener {
public:
    void soundStarted(const std::string& name, float volume, bool) override {
        clips.push_back(name);
        volumes.push_back(volume);
    }
    std::vector<std::string> clips;
    std::vector<float> volumes;
};

class SoundTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        runtime().addTraceListener(&sounds);
    }
    void TearDown() override {
        runtime().removeTraceListener(&sounds);
        EngineFixture::TearDown();
    }

    // A menu controller with one music track and a pool of three clicks.
    MenuSoundController& menuScene(float minInterval) {
        MenuSoundController* made = nullptr;
        loadScene("Menu", [&](engine::Scene&) {
            auto& root = engine::GameObject::Create("Sound");
            root.AddComponent<DataController>();
            made = &root.AddComponent<MenuSoundController>();
            auto& music = engine::GameObject::Create("Music", &root).AddComponent<engine::AudioSource>();
            made->audioMusic = &music;
            made->menuMusicSource = &music;
            made->musicSounds = {clip("Theme")};
            MenuAudioPool pool;
            pool.clips = {clip("A"), clip("B"), clip("C")};
            pool.minInterval = minInterval;
            made->pool.push_back(pool);
        });
        return *made;
    }

    SoundLog sounds;
};

// Requests at the given game times (from the scene's start) and the clips they sound.
struct ThrottleCase {
    const char* name;
    float minInterval;
    std::vector<double> requestTimes;
    std::vector<std::string> played;
};

class PoolThrottle : public SoundTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(PoolThrottle, PlaysTheVariantsInTurnAndDropsRequestsTooClose) {
    MenuSoundController& controller = menuScene(GetParam().minInterval);
    step();  // the controller starts (and its music with it)
    double now = 0.0;
    for (double at : GetParam().requestTimes) {
        if (at > now) {
            advance(at - now, 0.05);
            now = at;
        }
        controller.playFromPool(AudioLibrary::ButtonClick);
    }
    std::vector<std::string> clicks(sounds.clips.begin() + 1, sounds.clips.end());  // after the music
    EXPECT_EQ(clicks, GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(
    Pools, PoolThrottle,
    ::testing::Values(ThrottleCase{"WrapsAround", 0.2f, {1.0, 1.5, 2.0, 2.5}, {"A", "B", "C", "A"}},
                      // The dropped click does not move the rotation on.
                      ThrottleCase{"DropsAClickTooSoon", 0.2f, {1.0, 1.1, 1.5}, {"A", "B"}},
                      ThrottleCase{"OneSoundPerFrame", 0.0f, {1.0, 1.0, 1.0}, {"A"}},
                      // lastPlay starts at 0: the first 0.2 s of the scene are silent.
                      ThrottleCase{"SilentRightAfterStart", 0.2f, {0.0, 0.15, 0.25}, {"A"}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(SoundTest, MenuStartsTheMusicThenAppliesTheSavedVolumes) {
    loadScene("Prefs",
              [](engine::Scene&) { engine::GameObject::Create("Store").AddComponent<DataController>(); });
    DataController::instance()->setMusicVolume(0.4f);
    DataController::instance()->setSfxVolume(0.3f);
    MenuSoundController& controller = menuScene(0.0f);
    step();
    ASSERT_EQ(sounds.clips, std::vector<std::string>{"Theme"});
    EXPECT_FLOAT_EQ(controller.audioMusic->volume(), 0.4f);
    // The music started at the default volume, before the saved one was applied.
    EXPECT_FLOAT_EQ(sounds.volumes[0], 1.0f);
    EXPECT_FLOAT_EQ(controller.audioList.at(AudioLibrary::ButtonClick)->sources[0]->volume(), 0.3f);
}

TEST_F(SoundTest, EffectVolumeZeroSilencesThePoolsAndLeavesTheMusic) {
    MenuSoundController& controller = menuScene(0.0f);
    step();
    DataController::instance()->setSfxVolume(0.0f);
    for (const auto& source : controller.audioList.at(AudioLibrary::ButtonClick)->sources) {
        EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    }
    EXPECT_FLOAT_EQ(controller.audioMusic->volume(), 1.0f);
    DataController::instance()->setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(controller.audioMusic->volume(), 0.25f);

    // Disabled, it follows no more.
    controller.setEnabled(false);
    DataController::instance()->setMusicVolume(0.75f);
    EXPECT_FLOAT_EQ(controller.audioMusic->volume(), 0.25f);
}

TEST_F(SoundTest, PoolSourcesHangUnderAnAudioPoolObjectNamedAfterTheirClips) {
    MenuSoundController& controller = menuScene(0.0f);
    step();
    const auto& sources = controller.audioList.at(AudioLibrary::ButtonClick)->sources;
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[1]->gameObject().path(), "AudioPool/B");
    EXPECT_EQ(controller.audioList.at(AudioLibrary::ButtonClick)->length, 3);
}

TEST_F(SoundTest, AKindWithoutAPoolIsReportedNotPlayed) {
    MenuSoundController& controller = menuScene(0.0f);
    controller.pool.clear();
    step();
    advance(1.0);
    controller.playFromPool(AudioLibrary::ButtonClick);
    EXPECT_EQ(sounds.clips, std::vector<std::string>{"Theme"});
    EXPECT_EQ(errorLines().size(), 1u);
}

// The gameplay controller: effects follow the volume in the pools and in
// the scene's other effect sources; the music carries on through a pause.
TEST_F(SoundTest, GameplaySoundFollowsVolumesAndIgnoresPause) {
    GameplaySoundController* controller = nullptr;
    engine::AudioSource* hoof = nullptr;
    loadScene("Gameplay", [&](engine::Scene&) {
        auto& root = engine::GameObject::Create("Sound");
        root.AddComponent<DataController>();
        root.AddComponent<GameController>();
        controller = &root.AddComponent<GameplaySoundController>();
        auto& music = engine::GameObject::Create("Music", &root).AddComponent<engine::AudioSource>();
        music.loop = true;
        controller->audioMusic = &music;
        controller->musicSounds = {clip("Run1"), clip("Run2")};
        hoof = &engine::GameObject::Create("Hoof", &root).AddComponent<engine::AudioSource>();
        controller->sfx_Audio.emplace_back(hoof);
        GameAudioPool pool;
        pool.clips = {clip("A")};
        controller->pool.push_back(pool);
    });
    step();
    ASSERT_EQ(sounds.clips.size(), 1u);
    EXPECT_TRUE(sounds.clips[0] == "Run1" || sounds.clips[0] == "Run2");
    DataController::instance()->setSfxVolume(0.0f);
    EXPECT_FLOAT_EQ(hoof->volume(), 0.0f);
    EXPECT_FLOAT_EQ(controller->audioList.at(AudioLibrary::ButtonClick)->sources[0]->volume(), 0.0f);
    EXPECT_FLOAT_EQ(controller->audioMusic->volume(), 1.0f);
    GameController::instance()->GamePaused();
    EXPECT_TRUE(controller->audioMusic->isPlaying());

    // A source made later starts at the saved volume; one gone with its object
    // is passed over, and the rest still follow.
    auto& thud = engine::GameObject::Create("Thud").AddComponent<engine::AudioSource>();
    controller->addEffectSource(thud);
    EXPECT_FLOAT_EQ(thud.volume(), 0.0f);
    engine::Object::Destroy(&hoof->gameObject());
    step();
    DataController::instance()->setSfxVolume(0.6f);
    EXPECT_FLOAT_EQ(thud.volume(), 0.6f);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SoundTest, AButtonSoundAsksTheControllerOfItsScene) {
    GameplaySoundController* gameplay = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Button* hudButton = nullptr;
    menuScene(0.0f);
    // Both controllers in one scene, so the flag alone decides.
    auto& other = engine::GameObject::Create("GameSound");
    gameplay = &other.AddComponent<GameplaySoundController>();
    gameplay->audioMusic = &engine::GameObject::Create("Music", &other).AddComponent<engine::AudioSource>();
    gameplay->musicSounds = {clip("Run")};
    GameAudioPool pool;
    pool.clips = {clip("G")};
    gameplay->pool.push_back(pool);
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& a = engine::GameObject::Create("MenuButton", &canvas);
    menuButton = &a.AddComponent<engine::Button>();
    a.AddComponent<ButtonSound>();
    auto& b = engine::GameObject::Create("HudButton", &canvas);
    hudButton = &b.AddComponent<engine::Button>();
    b.AddComponent<ButtonSound>().Gameplay = true;
    step();
    advance(1.0);
    ASSERT_FALSE(menuButton->Press().has_value());
    advance(0.1);
    ASSERT_FALSE(hudButton->Press().has_value());
    const std::vector<std::string> clicks(sounds.clips.end() - 2, sounds.clips.end());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "G"}));
}

}  // namespace
}  // namespace stampede
