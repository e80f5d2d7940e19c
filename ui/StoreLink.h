#pragma once

#include <optional>
#include <string>

namespace stampede {

// The store's app-details address for `identifier`: `pageAddress` (an
// https address without query or fragment) followed by "?id=" and the
// identifier percent-encoded. Nothing for any other kind of address, so a
// mistyped setting never opens something else.
std::optional<std::string> appDetailsUrl(const std::string& pageAddress, const std::string& identifier);

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
std::string percentEncode(const std::string& text);

}  // namespace stampede
