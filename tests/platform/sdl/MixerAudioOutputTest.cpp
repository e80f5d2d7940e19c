// Sound through SDL_mixer on SDL's dummy audio driver, which needs no sound card.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/sdl/MixerAudioOutput.h"

namespace {

engine::AudioClipPtr tone(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tone";
    clip->lengthSeconds = seconds;
    clip->samples.resize(static_cast<std::size_t>(static_cast<float>(clip->sampleRate) * seconds));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    return clip;
}

class MixerAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        auto opened = platform::sdl::MixerAudioOutput::open();
        if (!opened.output) GTEST_SKIP() << opened.error;
        output_ = std::move(opened.output);
    }
    void TearDown() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr); }

    std::unique_ptr<platform::sdl::MixerAudioOutput> output_;
};

TEST_F(MixerAudioOutputTest, VoicesPlayAndStopOneByOne) {
    const auto clip = tone(2.0f);
    const auto music = output_->play(clip, 0.5f, true);
    const auto effect = output_->play(clip, 1.0f, false);
    EXPECT_NE(music, effect);
    EXPECT_EQ(output_->playingVoices(), 2);
    output_->stop(effect);
    EXPECT_EQ(output_->playingVoices(), 1);
    output_->stop(effect);  // twice is harmless
    output_->setVolume(music, 0.1f);
    EXPECT_EQ(output_->playingVoices(), 1);
    output_->stop(music);
    EXPECT_EQ(output_->playingVoices(), 0);
}

TEST_F(MixerAudioOutputTest, StoppingAFinishedVoiceLeavesTheSoundNowOnItsChannelAlone) {
    const auto clip = tone(2.0f);
    const auto first = output_->play(clip, 1.0f, false);
    output_->stop(first);
    // The freed channel goes to the next sound; the old voice no longer owns it.
    const auto second = output_->play(clip, 1.0f, true);
    output_->stop(first);
    EXPECT_EQ(output_->playingVoices(), 1);
    output_->stop(second);
}

TEST_F(MixerAudioOutputTest, AClipWithoutSamplesPlaysSilently) {
    auto empty = std::make_shared<engine::AudioClip>();
    empty->name = "silence";
    const auto voice = output_->play(empty, 1.0f, false);
    EXPECT_EQ(output_->playingVoices(), 0);
    output_->stop(voice);
    output_->play(nullptr, 1.0f, false);
}

}  // namespace
