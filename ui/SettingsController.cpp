#include "ui/SettingsController.h"

#include "core/DataController.h"
#include "engine/Registry.h"
#include "ui/MainMenuController.h"

namespace stampede {

void SettingsController::Start() {
    _mainMenuController = MainMenuController::instance();
    DataController& store = *DataController::instance();
    MusicVolumeChanged(store.musicVolume());
    SfxVolumeChanged(store.sfxVolume());
}

void SettingsController::SfxVolumeChanged(float newVolume) {
    if (engine::Scrollbar* bar = MasterSliderVol.get()) bar->setValue(newVolume);
}

void SettingsController::MusicVolumeChanged(float newVolume) {
    if (engine::Scrollbar* bar = MusicSliderVol.get()) bar->setValue(newVolume);
}

void SettingsController::MasterVol() {
    if (engine::Scrollbar* bar = MasterSliderVol.get())
        DataController::instance()->setSfxVolume(bar->value());
}

void SettingsController::MusicVol() {
    if (engine::Scrollbar* bar = MusicSliderVol.get())
        DataController::instance()->setMusicVolume(bar->value());
}

void SettingsController::Save() { _mainMenuController->RemoveLastPanelFormStack(); }

ENGINE_REGISTER_AS(SettingsController, "SettingsController") {
    cls.base<engine::Behaviour>()
        .operation("SfxVolumeChanged", &SettingsController::SfxVolumeChanged)
        .operation("MusicVolumeChanged", &SettingsController::MusicVolumeChanged)
        .operation("MasterVol", &SettingsController::MasterVol)
        .operation("MusicVol", &SettingsController::MusicVol)
        .operation("Save", &SettingsController::Save)
        .field("MasterSliderVol", &SettingsController::MasterSliderVol)
        .field("MusicSliderVol", &SettingsController::MusicSliderVol);
}

}  // namespace stampede
