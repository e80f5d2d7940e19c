#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

namespace stampede {

// The level's sounds that answer the player: a whoosh when the bull
// charges, a fanfare when the level is won and a sting when it is lost, at
// the saved effect volume. It watches the bull and the result overlays, so
// the status events keep their designed listeners.
class GameplayCues : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Bull;
    engine::Ref<engine::AudioSource> Charge;
    engine::Ref<engine::AudioSource> Win;
    engine::Ref<engine::AudioSource> Lose;

protected:
    void Start() override;
    void Update() override;

private:
    int charges_ = 0;
    bool wonHeard_ = false;
    bool lostHeard_ = false;
};

}  // namespace stampede
