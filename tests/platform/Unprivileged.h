#pragma once

#include <functional>
#include <string>

namespace stampede_test {

// Root reads and writes any file, so a permission case only shows as
// someone else. Runs `body` as the user "nobody" in a forked child when the
// tests run as root (after handing `directory` to that user), else right
// here. Returns what `body` returned, or a line starting "child failed".
std::string asUnprivileged(const std::string& directory, const std::function<std::string()>& body);

// The user `body` runs as, for files the test prepares.
unsigned unprivilegedUid();
unsigned unprivilegedGid();

}  // namespace stampede_test
