#include "audio/AudioPool.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace stampede {

void AudioPool::play() {
    const float now = engine::Time::time();
    if (now - lastPlay <= minInterval || length < 1) return;
    lastPlay = now;
    const auto slot = static_cast<std::size_t>(index);
    if (slot < sources.size()) {
        if (engine::AudioSource* source = sources[slot].get()) source->Play();
    }
    index = (index + 1) % length;
}

void AudioPool::setVolume(float newVolume) {
    for (std::int32_t k = 0; k < length && static_cast<std::size_t>(k) < sources.size(); ++k) {
        if (engine::AudioSource* source = sources[static_cast<std::size_t>(k)].get()) {
            source->setVolume(newVolume);
        }
    }
}

namespace detail {

engine::GameObject& createPoolRoot() { return engine::GameObject::Create("AudioPool"); }

void fillPool(AudioPool& pool, engine::GameObject& root) {
    pool.length = static_cast<std::int32_t>(pool.clips.size());
    pool.sources.clear();
    pool.sources.reserve(pool.clips.size());
    for (const engine::AudioClipPtr& clip : pool.clips) {
        auto& holder = engine::GameObject::Create(clip ? clip->name : std::string("clip"), &root);
        auto& source = holder.AddComponent<engine::AudioSource>();
        source.clip = clip;
        pool.sources.emplace_back(&source);
    }
}

void reportMissingPool(AudioLibrary audioType) {
    engine::Debug::LogError("no sound pool with clips for AudioLibrary " +
                            std::to_string(static_cast<int>(audioType)));
}

}  // namespace detail
}  // namespace stampede
