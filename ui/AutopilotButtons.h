#pragma once

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace stampede {

// Plays the menus and the result overlays for the autopilot, as a player
// would: of its buttons, in priority order, the first one that can be
// pressed now (and whose condition holds) is pressed once it has stayed so
// for `dwellSeconds`, so each screen can be seen before it goes.
class AutopilotButtons : public engine::Behaviour {
public:
    struct Rule {
        engine::Ref<engine::Button> button;
        // Empty: always.
        std::function<bool()> when;
    };
    std::vector<Rule> rules;
    float dwellSeconds = 1.0f;
    // Whether the autopilot is on now (it can be switched mid-scene); empty: always.
    std::function<bool()> engaged;
    // Off when a tester lets the bull drive but keeps the buttons to the script.
    static inline bool pressesButtons = true;

    // The rule that would be pressed now, or nothing.
    const Rule* candidate() const;

protected:
    void Update() override;

private:
    const engine::Button* waitingFor_ = nullptr;
    float waited_ = 0.0f;
};

}  // namespace stampede
