#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace platform::sdl {

// Plays the game's clips through SDL_mixer: one mixer channel a voice, each
// clip converted once to the device's format and kept while the output lives.
class MixerAudioOutput final : public engine::AudioOutput {
public:
    struct Opened {
        std::unique_ptr<MixerAudioOutput> output;
        std::string error;
    };
    // Fails with one line when there is no audio device; the game then plays
    // on without sound.
    static Opened open();
    ~MixerAudioOutput() override;

    Voice play(const engine::AudioClipPtr& clip, float volume, bool loop) override;
    void setVolume(Voice voice, float volume) override;
    void stop(Voice voice) override;

    // Voices still sounding.
    int playingVoices() const;

private:
    struct Converted {
        std::vector<unsigned char> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    MixerAudioOutput() = default;
    Mix_Chunk* chunkFor(const engine::AudioClipPtr& clip);
    int channelOf(Voice voice) const;

    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    std::map<const engine::AudioClip*, std::pair<engine::AudioClipPtr, std::unique_ptr<Converted>>> chunks_;
    std::map<int, Voice> voiceOnChannel_;
    Voice lastVoice_ = 0;
};

}  // namespace platform::sdl
