#include "gameplay/FreeLookSwitch.h"

#include "engine/Input.h"
#include "engine/Registry.h"

namespace stampede {

void FreeLookSwitch::Update() {
    if (!FreeLook || !engine::Input::GetKeyDown(key)) return;
    engine::GameObject& camera = *FreeLook;
    // Placed where the view was, so the switch does not jump.
    if (!camera.activeSelf()) {
        camera.transform().setPosition(transform().position());
        camera.transform().setRotation(transform().rotation());
    }
    camera.SetActive(!camera.activeSelf());
}

ENGINE_REGISTER_AS(FreeLookSwitch, "FreeLookSwitch") {
    cls.base<engine::Behaviour>()
        .field("key", &FreeLookSwitch::key)
        .field("FreeLook", &FreeLookSwitch::FreeLook);
}

}  // namespace stampede
