#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

void Scrollbar::setValue(float value) {
    // Not a number (a drag over a bar of no width) leaves the value as it is.
    if (std::isnan(value)) return;
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

std::optional<std::string> Scrollbar::Drag(float value) {
    if (auto reason = whyNotUsable()) return reason;
    try {
        setValue(value);
    } catch (const std::exception& error) {
        Debug::LogError("Scrollbar " + gameObject().path() + " onValueChanged: " + error.what());
    } catch (...) {
        Debug::LogError("Scrollbar " + gameObject().path() + " onValueChanged: unknown exception");
    }
    return std::nullopt;
}

}  // namespace engine
