#pragma once

#include "engine/Component.h"

namespace stampede {

// Shows the large banner while its scene object is enabled, through the ad
// facade (nothing without one).
class Banner : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stampede
