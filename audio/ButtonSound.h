#pragma once

#include "audio/AudioLibrary.h"
#include "engine/Component.h"

namespace stampede {

// Sits on a UI control that should click: each click by the player asks the
// sound controller of the scene to play a pooled sound.
class ButtonSound : public engine::Behaviour {
public:
    AudioLibrary Type = AudioLibrary::ButtonClick;
    // True: the gameplay scene's controller; false: the menu's.
    bool Gameplay = false;

    void OnPointerClick();

protected:
    void Awake() override;
};

}  // namespace stampede
