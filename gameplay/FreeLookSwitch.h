#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// Swaps the chase view for a free-flying camera while the debug view is on,
// so the overlay and the free look are never out of step, also when the
// debug view was switched on in another scene.
class FreeLookSwitch : public engine::Behaviour {
public:
    // The free camera's object; it starts switched off.
    engine::Ref<engine::GameObject> FreeLook;

protected:
    void Update() override;
};

}  // namespace stampede
