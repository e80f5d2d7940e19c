#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// The HUD's pointer to the exit gate of the active level: an arrow for the
// gate's direction as seen from the bull's heading, and how far it is. Empty
// on a level without a gate.
class GateIndicator : public engine::Behaviour {
public:
    // The name of the gate object among the level object's children.
    static constexpr const char* kGateName = "ExitGate";

    engine::Ref<engine::Text> Label;
    engine::Ref<engine::GameObject> Bull;

    // The label for a gate at `toGate` (x, z) from a bull heading `headingDegrees`.
    static std::string describe(float toGateX, float toGateZ, float headingDegrees);

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> gate_;
    bool searched_ = false;
};

}  // namespace stampede
