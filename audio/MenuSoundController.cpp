#include "audio/MenuSoundController.h"

#include "audio/MusicTrack.h"
#include "core/DataController.h"
#include "engine/Registry.h"

namespace stampede {

void MenuSoundController::Start() {
    startRandomTrack(*audioMusic, musicSounds);
    CreatePool();
    DataController& store = *DataController::instance();
    MusicVolumeChanged(store.musicVolume());
    SfxVolumeChanged(store.sfxVolume());
}

void MenuSoundController::OnEnable() {
    DataController::sfxVolumeChanged.subscribe(this, &MenuSoundController::SfxVolumeChanged);
    DataController::musicVolumeChanged.subscribe(this, &MenuSoundController::MusicVolumeChanged);
}

void MenuSoundController::OnDisable() {
    DataController::sfxVolumeChanged.unsubscribe(this, &MenuSoundController::SfxVolumeChanged);
    DataController::musicVolumeChanged.unsubscribe(this, &MenuSoundController::MusicVolumeChanged);
}

void MenuSoundController::CreatePool() { audioList = createPools(pool); }

void MenuSoundController::playFromPool(AudioLibrary audioType) {
    stampede::playFromPool(audioList, audioType);
}

void MenuSoundController::SfxVolumeChanged(float newVolume) {
    for (auto& [type, kind] : audioList) kind->setVolume(newVolume);
}

void MenuSoundController::MusicVolumeChanged(float newVolume) {
    if (engine::AudioSource* source = menuMusicSource.get()) source->setVolume(newVolume);
}

ENGINE_REGISTER_AS(MenuSoundController, "MenuSoundController") {
    cls.base<engine::Behaviour>()
        .operation("playFromPool", &MenuSoundController::playFromPool)
        .operation("CreatePool", &MenuSoundController::CreatePool)
        .operation("SfxVolumeChanged", &MenuSoundController::SfxVolumeChanged)
        .operation("MusicVolumeChanged", &MenuSoundController::MusicVolumeChanged)
        .field("audioMusic", &MenuSoundController::audioMusic)
        .field("menuMusicSource", &MenuSoundController::menuMusicSource);
}

}  // namespace stampede
