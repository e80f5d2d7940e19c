#include "audio/GameplaySoundController.h"

#include "audio/MusicTrack.h"
#include "core/DataController.h"
#include "core/GameController.h"
#include "engine/Registry.h"

namespace stampede {

void GameplaySoundController::Start() {
    CreatePool();
    DataController& store = *DataController::instance();
    sfxVolumeChanged(store.sfxVolume());
    musicVolumeChanged(store.musicVolume());
    startRandomTrack(*audioMusic, musicSounds);
}

void GameplaySoundController::OnEnable() {
    DataController::sfxVolumeChanged.subscribe(this, &GameplaySoundController::sfxVolumeChanged);
    DataController::musicVolumeChanged.subscribe(this, &GameplaySoundController::musicVolumeChanged);
    GameController::gamePaused.subscribe(this, &GameplaySoundController::gamePaused);
    GameController::gameResumed.subscribe(this, &GameplaySoundController::gameResumed);
    GameController::gameRestarted.subscribe(this, &GameplaySoundController::gameRestarted);
}

void GameplaySoundController::OnDisable() {
    DataController::sfxVolumeChanged.unsubscribe(this, &GameplaySoundController::sfxVolumeChanged);
    DataController::musicVolumeChanged.unsubscribe(this, &GameplaySoundController::musicVolumeChanged);
    GameController::gamePaused.unsubscribe(this, &GameplaySoundController::gamePaused);
    GameController::gameResumed.unsubscribe(this, &GameplaySoundController::gameResumed);
    GameController::gameRestarted.unsubscribe(this, &GameplaySoundController::gameRestarted);
}

void GameplaySoundController::CreatePool() { audioList = createPools(pool); }

void GameplaySoundController::playFromPool(AudioLibrary audioType) {
    stampede::playFromPool(audioList, audioType);
}

void GameplaySoundController::sfxVolumeChanged(float newVolume) {
    for (auto& [type, kind] : audioList) kind->setVolume(newVolume);
    for (const auto& source : sfx_Audio) {
        if (source) source->setVolume(newVolume);  // a removed person takes its sound along
    }
}

void GameplaySoundController::addEffectSource(engine::AudioSource& source) {
    std::erase_if(sfx_Audio, [](const engine::Ref<engine::AudioSource>& kept) { return !kept; });
    sfx_Audio.emplace_back(&source);
    if (DataController* store = DataController::instance()) source.setVolume(store->sfxVolume());
}

void GameplaySoundController::musicVolumeChanged(float newVolume) { audioMusic->setVolume(newVolume); }

// The music and the effects carry on through pause, resume and restart.
void GameplaySoundController::gamePaused() {}
void GameplaySoundController::gameResumed() {}
void GameplaySoundController::gameRestarted() {}

ENGINE_REGISTER_AS(GameplaySoundController, "GameplaySoundController") {
    cls.base<engine::Behaviour>()
        .operation("playFromPool", &GameplaySoundController::playFromPool)
        .operation("CreatePool", &GameplaySoundController::CreatePool)
        .operation("sfxVolumeChanged", &GameplaySoundController::sfxVolumeChanged)
        .operation("musicVolumeChanged", &GameplaySoundController::musicVolumeChanged)
        .operation("gamePaused", &GameplaySoundController::gamePaused)
        .operation("gameResumed", &GameplaySoundController::gameResumed)
        .operation("gameRestarted", &GameplaySoundController::gameRestarted)
        .field("audioMusic", &GameplaySoundController::audioMusic)
        .field("sfx_Audio", &GameplaySoundController::sfx_Audio);
}

}  // namespace stampede
