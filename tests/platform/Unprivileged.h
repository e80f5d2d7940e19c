#pragma once

#include <functional>
#include <string>

namespace stampede_test {

// Root reads and writes any file, so a permission case only shows as
// someone else. Runs `body` as the user "nobody" in a forked child when the
// tests run as root (after handing `directory` to that user), else right
// here. Returns what `body` returned, or a line starting "child failed".
std::string asUnprivileged(const std::string& directory, const std::function<std::string()>& body);

// Root writes past permissions but not past a read-only mount. Runs `body`
// in a forked child of its own mount namespace, where `directory` is mounted
// read-only; returns what `body` returned, or a line starting with kNoMount
// when the system allows no such mount (then the test is skipped).
inline constexpr const char* kNoMount = "no read-only mount here: ";
std::string onReadOnlyMount(const std::string& directory, const std::function<std::string()>& body);

// The user `body` runs as, for files the test prepares.
unsigned unprivilegedUid();
unsigned unprivilegedGid();

}  // namespace stampede_test
