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

// The main menu's music and pooled effects, at the saved volumes.
class MenuSoundController : public engine::SingleInstance<MenuSoundController> {
public:
    // Plays the music track.
    engine::Ref<engine::AudioSource> audioMusic;
    // Takes the music volume; optional.
    engine::Ref<engine::AudioSource> menuMusicSource;
    std::vector<engine::AudioClipPtr> musicSounds;
    std::vector<MenuAudioPool> pool;
    std::map<AudioLibrary, MenuAudioPool*> audioList;

    void playFromPool(AudioLibrary audioType);
    void CreatePool();
    void SfxVolumeChanged(float newVolume);
    void MusicVolumeChanged(float newVolume);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stampede
