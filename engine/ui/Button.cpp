#include "engine/ui/Button.h"

#include "engine/Log.h"

namespace engine {

std::optional<std::string> Button::Press() {
    if (auto reason = whyNotUsable()) return reason;
    // As with any callback, a failing handler is logged and the game goes on;
    // the press itself happened.
    try {
        onClick.Invoke();
    } catch (const std::exception& error) {
        Debug::LogError("Button " + gameObject().path() + " onClick: " + error.what());
    } catch (...) {
        Debug::LogError("Button " + gameObject().path() + " onClick: unknown exception");
    }
    return std::nullopt;
}

}  // namespace engine
