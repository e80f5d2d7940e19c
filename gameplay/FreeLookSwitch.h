#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// A debug key that swaps the chase view for a free-flying camera and back.
class FreeLookSwitch : public engine::Behaviour {
public:
    std::string key = "F1";
    // The free camera's object; it starts switched off.
    engine::Ref<engine::GameObject> FreeLook;

protected:
    void Update() override;
};

}  // namespace stampede
