#pragma once

#include <span>
#include <string_view>

namespace stampede::sdk {

// Every operation the game can call on a network ("admob" or "pelora"), by
// the name the call ledger, the trace and the scenario scripts use; empty for
// an unknown network.
std::span<const std::string_view> operationNames(std::string_view network);

}  // namespace stampede::sdk
