#include "gameplay/FreeLookSwitch.h"

#include "engine/Input.h"
#include "engine/Registry.h"

namespace stampede {

void FreeLookSwitch::Update() {
    if (!FreeLook) return;
    engine::GameObject& camera = *FreeLook;
    const bool wanted = engine::Input::debugView();
    if (camera.activeSelf() == wanted) return;
    // Placed where the view was, so the switch does not jump.
    if (wanted) {
        camera.transform().setPosition(transform().position());
        camera.transform().setRotation(transform().rotation());
    }
    camera.SetActive(wanted);
}

ENGINE_REGISTER_AS(FreeLookSwitch, "FreeLookSwitch") {
    cls.base<engine::Behaviour>().field("FreeLook", &FreeLookSwitch::FreeLook);
}

}  // namespace stampede
