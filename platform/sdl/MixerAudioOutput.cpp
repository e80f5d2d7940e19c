#include "platform/sdl/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kMixerChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioOutput::Opened MixerAudioOutput::open() {
    Opened result;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.error = std::string("no audio device (") + SDL_GetError() + "); playing without sound";
        return result;
    }
    // With nothing to play on, opening would only fill the terminal with the
    // sound library's own complaints; the dummy driver has no list and always opens.
    const std::string driver = SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "";
    if (driver != "dummy" && driver != "disk" && SDL_GetNumAudioDevices(0) == 0) {
        result.error = "no audio device (the " + driver + " driver lists none); playing without sound";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) != 0) {
        result.error = std::string("no audio device (") + Mix_GetError() + "); playing without sound";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    std::unique_ptr<MixerAudioOutput> output(new MixerAudioOutput());
    Mix_QuerySpec(&output->frequency_, &output->format_, &output->channels_);
    Mix_AllocateChannels(kMixerChannels);
    result.output = std::move(output);
    return result;
}

MixerAudioOutput::~MixerAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.second->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::chunkFor(const engine::AudioClipPtr& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.second->chunk;
    if (clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    const std::size_t sourceBytes = clip->samples.size() * sizeof(float);
    converted->bytes.resize(sourceBytes * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(converted->bytes.data(), clip->samples.data(), sourceBytes);
    convert.buf = converted->bytes.data();
    convert.len = static_cast<int>(sourceBytes);
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) return nullptr;
    const auto length = static_cast<Uint32>(convert.needed != 0 ? convert.len_cvt : convert.len);
    converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), length);
    if (converted->chunk == nullptr) return nullptr;
    Mix_Chunk* chunk = converted->chunk;
    chunks_.emplace(clip.get(), std::make_pair(clip, std::move(converted)));
    return chunk;
}

int MixerAudioOutput::channelOf(Voice voice) const {
    for (const auto& [channel, owner] : voiceOnChannel_) {
        if (owner == voice) return channel;
    }
    return -1;
}

engine::AudioOutput::Voice MixerAudioOutput::play(const engine::AudioClipPtr& clip, float volume, bool loop) {
    const Voice voice = ++lastVoice_;
    if (!clip) return voice;
    Mix_Chunk* chunk = chunkFor(clip);
    if (chunk == nullptr) return voice;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return voice;  // every channel busy: this one is not heard
    Mix_Volume(channel, mixerVolume(volume));
    // The channel now belongs to this voice, whoever played on it before.
    voiceOnChannel_[channel] = voice;
    return voice;
}

void MixerAudioOutput::setVolume(Voice voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

void MixerAudioOutput::stop(Voice voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    voiceOnChannel_.erase(channel);
}

int MixerAudioOutput::playingVoices() const {
    int playing = 0;
    for (const auto& [channel, voice] : voiceOnChannel_) {
        if (Mix_Playing(channel) != 0) ++playing;
    }
    return playing;
}

}  // namespace platform::sdl
