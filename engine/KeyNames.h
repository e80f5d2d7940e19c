#pragma once

#include <string_view>

namespace engine {

// Whether `name` is a key as the desktop's keyboard reports it: "A" to "Z",
// "0" to "9", "F1" to "F12", "Space", "Escape", "Left Shift"... Input's
// key queries and the platform use these names; anything else is a typo
// that no key press would ever match.
bool isKeyName(std::string_view name);

// The names of the keys the game asks for by name, so a query cannot drift
// from what the platform reports.
namespace keys {
inline constexpr std::string_view kSpace = "Space";
inline constexpr std::string_view kLeftShift = "Left Shift";
// Switches the developer's debug view on and off, in every scene.
inline constexpr std::string_view kDebugView = "F1";
}  // namespace keys

}  // namespace engine
