#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

namespace stampede_test {

// A store in a fresh directory, with what it reported kept for checks.
class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return platform::SqlitePreferenceBackend::fileIn(dir_.path()); }

    std::unique_ptr<platform::SqlitePreferenceBackend> open() {
        return std::make_unique<platform::SqlitePreferenceBackend>(
            file(), [this](const std::string& message) { reports_.push_back(message); });
    }

    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            std::string name = entry.path().filename().string();
            const bool setAside =
                name.find(".damaged-") != std::string::npos || name.find(".not-ours-") != std::string::npos;
            if (setAside && !name.ends_with("-wal")) {
                names.push_back(name);
            }
        }
        return names;
    }

    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static unsigned mode(const std::filesystem::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    stampede_test::TempDirectory dir_;
    std::vector<std::string> reports_;
};

}  // namespace stampede_test
