#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// The HUD's pointer to the exit gate of the active level: an arrow for the
// gate's direction as seen from the bull's heading, how far it is, and what
// it is for; it flashes while a runner is close to it. Empty on a level
// without a gate.
class GateIndicator : public engine::Behaviour {
public:
    // The name of the gate object among the level object's children.
    static constexpr const char* kGateName = "ExitGate";
    // Said after the way to the gate, so a new player knows what it is.
    static constexpr const char* kWhatItIs = ": runners escape here";
    // A runner this close to the gate makes the label flash.
    static constexpr float kDangerDistance = 15.0f;

    engine::Ref<engine::Text> Label;
    engine::Ref<engine::GameObject> Bull;

    // The label for a gate at `toGate` (x, z) from a bull heading `headingDegrees`.
    static std::string describe(float toGateX, float toGateZ, float headingDegrees);

protected:
    void Update() override;

private:
    bool runnerWithin(const glm::vec3& gate, float distance) const;

    engine::Ref<engine::GameObject> gate_;
    bool searched_ = false;
};

}  // namespace stampede
