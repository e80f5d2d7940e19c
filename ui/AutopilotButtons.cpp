#include "ui/AutopilotButtons.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace stampede {

const AutopilotButtons::Rule* AutopilotButtons::candidate() const {
    for (const Rule& rule : rules) {
        const engine::Button* button = rule.button.get();
        if (button == nullptr || button->whyNotUsable()) continue;
        if (!rule.when || rule.when()) return &rule;
    }
    return nullptr;
}

void AutopilotButtons::Update() {
    const Rule* next = pressesButtons && (!engaged || engaged()) ? candidate() : nullptr;
    const engine::Button* button = next != nullptr ? next->button.get() : nullptr;
    if (button != waitingFor_) {
        waitingFor_ = button;
        waited_ = 0.0f;
        return;
    }
    if (button == nullptr) return;
    waited_ += engine::Time::deltaTime();
    if (waited_ < dwellSeconds) return;
    waitingFor_ = nullptr;
    waited_ = 0.0f;
    next->button->Press();
}

ENGINE_REGISTER_AS(AutopilotButtons, "AutopilotButtons") {
    cls.staticReset([] { AutopilotButtons::pressesButtons = true; });
    cls.base<engine::Behaviour>().field("dwellSeconds", &AutopilotButtons::dwellSeconds);
}

}  // namespace stampede
