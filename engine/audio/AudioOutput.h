#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where sounds go: the desktop mixer, or nowhere in headless runs and tests.
class AudioOutput {
public:
    using Voice = std::uint64_t;
    virtual ~AudioOutput() = default;
    virtual Voice play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual void stop(Voice voice) = 0;
};

// Plays nothing and remembers what would have played.
class NullAudioOutput final : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };

    Voice play(const AudioClipPtr& clip, float volume, bool loop) override {
        played_.push_back({clip ? clip->name : std::string(), volume, loop});
        return ++lastVoice_;
    }
    void setVolume(Voice, float) override {}
    void stop(Voice) override {}

    const std::vector<Played>& played() const { return played_; }

private:
    std::vector<Played> played_;
    Voice lastVoice_ = 0;
};

}  // namespace engine
