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
    if (button != _waitingFor) {
        _waitingFor = button;
        _waited = 0.0f;
        return;
    }
    if (button == nullptr) return;
    _waited += engine::Time::deltaTime();
    if (_waited < dwellSeconds) return;
    _waitingFor = nullptr;
    _waited = 0.0f;
    next->button->Press();
}

ENGINE_STATIC_RESET { AutopilotButtons::pressesButtons = true; }

ENGINE_REGISTER(AutopilotButtons) {
    cls.base<engine::Behaviour>().field("dwellSeconds", &AutopilotButtons::dwellSeconds);
}

}  // namespace stampede
