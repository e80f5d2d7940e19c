#pragma once

#include <filesystem>
#include <string>

#include "platform/TemporaryDirectory.h"

namespace stampede_test {

// A fresh directory per test, removed with everything in it afterwards: the
// runner's own temporary directory, with a shorthand for paths inside it.
class TempDirectory : public platform::TemporaryDirectory {
public:
    TempDirectory() : TemporaryDirectory("stampede-test") {}

    std::filesystem::path operator/(const std::string& name) const { return path() / name; }
};

}  // namespace stampede_test
