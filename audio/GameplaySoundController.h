#pragma once

#include <map>
#include <vector>

#include "audio/AudioLibrary.h"
#include "audio/AudioPool.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace stampede {

// The gameplay scene's music and pooled effects, at the saved volumes. The
// music carries on through pause, resume and restart.
class GameplaySoundController : public engine::SingleInstance<GameplaySoundController> {
public:
    // Plays the music track and takes the music volume.
    engine::Ref<engine::AudioSource> audioMusic;
    std::vector<engine::AudioClipPtr> musicSounds;
    // Further effect sources of the scene that follow the effect volume.
    std::vector<engine::Ref<engine::AudioSource>> sfx_Audio;
    std::map<AudioLibrary, GameAudioPool*> audioList;
    std::vector<GameAudioPool> pool;

    // Puts a source made after the scene started (a person's hit sound) in
    // sfx_Audio, at the saved effect volume from now on.
    void addEffectSource(engine::AudioSource& source);
    void playFromPool(AudioLibrary audioType);
    void CreatePool();
    void sfxVolumeChanged(float newVolume);
    void musicVolumeChanged(float newVolume);
    void gamePaused();
    void gameResumed();
    void gameRestarted();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stampede
