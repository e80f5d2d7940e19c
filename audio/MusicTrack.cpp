#include "audio/MusicTrack.h"

#include "engine/Log.h"
#include "engine/Random.h"

namespace stampede {

void startRandomTrack(engine::AudioSource& music, const std::vector<engine::AudioClipPtr>& tracks) {
    if (tracks.empty()) {
        engine::Debug::LogError("the scene's sound controller has no music track");
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(tracks.size()));
    music.clip = tracks[static_cast<std::size_t>(pick)];
    music.Play();
}

}  // namespace stampede
