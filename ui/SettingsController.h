#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Scrollbar.h"

namespace stampede {

class MainMenuController;

// The settings panel: the effect and music volume scroll bars, positioned
// from the saved volumes at start and written back when the player moves them.
class SettingsController : public engine::SingleInstance<SettingsController> {
public:
    // Both optional.
    engine::Ref<engine::Scrollbar> MasterSliderVol;
    engine::Ref<engine::Scrollbar> MusicSliderVol;

    void SfxVolumeChanged(float newVolume);
    void MusicVolumeChanged(float newVolume);
    void MasterVol();
    void MusicVol();
    void Save();

protected:
    void Start() override;

private:
    engine::Ref<MainMenuController> _mainMenuController;
};

}  // namespace stampede
