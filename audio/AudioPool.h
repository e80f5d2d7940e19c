#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioLibrary.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace stampede {

// One kind of short sound with its variants: one source per clip, played in
// turn, and requests closer together than minInterval dropped so that rapid
// clicks do not pile up.
struct AudioPool {
    AudioLibrary type = AudioLibrary::ButtonClick;
    std::string name;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    std::vector<engine::AudioClipPtr> clips;
    std::int32_t index = 0;
    std::int32_t length = 0;
    float minInterval = 0.0f;

    // Plays the next variant unless throttled (the time since the last
    // played request, in game time, must exceed minInterval).
    void play();
    void setVolume(float newVolume);

private:
    float lastPlay = 0.0f;
};

// The menu scene's and the gameplay scene's pool records: the same fields
// and behaviour, kept as two types as the scenes declare them.
struct MenuAudioPool : AudioPool {};
struct GameAudioPool : AudioPool {};

// Builds every pool's sources under a new root "AudioPool" object, one child
// per clip named after it, and returns the pools by kind (a later pool of a
// kind replaces an earlier one).
template <class Pool>
std::map<AudioLibrary, Pool*> createPools(std::vector<Pool>& pools);

// Plays the pool of `audioType`; a kind without a pool, or a pool without
// clips, is a scene mistake reported on the error log.
template <class Pool>
void playFromPool(std::map<AudioLibrary, Pool*>& audioList, AudioLibrary audioType);

namespace detail {
engine::GameObject& createPoolRoot();
void fillPool(AudioPool& pool, engine::GameObject& root);
void reportMissingPool(AudioLibrary audioType);
}  // namespace detail

template <class Pool>
std::map<AudioLibrary, Pool*> createPools(std::vector<Pool>& pools) {
    engine::GameObject& root = detail::createPoolRoot();
    std::map<AudioLibrary, Pool*> audioList;
    for (Pool& pool : pools) {
        detail::fillPool(pool, root);
        audioList[pool.type] = &pool;
    }
    return audioList;
}

template <class Pool>
void playFromPool(std::map<AudioLibrary, Pool*>& audioList, AudioLibrary audioType) {
    auto found = audioList.find(audioType);
    if (found == audioList.end() || found->second->length < 1) {
        detail::reportMissingPool(audioType);
        return;
    }
    found->second->play();
}

}  // namespace stampede
