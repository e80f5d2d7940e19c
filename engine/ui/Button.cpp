#include "engine/ui/Button.h"

namespace engine {

std::optional<std::string> Button::Press() {
    if (auto reason = whyNotUsable()) return reason;
    onClick.Invoke();
    return std::nullopt;
}

}  // namespace engine
