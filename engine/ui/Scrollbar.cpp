#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace engine {

void Scrollbar::setValue(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

std::optional<std::string> Scrollbar::Drag(float value) {
    if (auto reason = whyNotUsable()) return reason;
    setValue(value);
    return std::nullopt;
}

}  // namespace engine
