#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/DataDirectory.h"
#include "platform/TempDirectory.h"
#include "support/ScopedEnv.h"

namespace {

struct ResolveCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataDirectoryTest, FollowsTheXdgRule) {
    const ResolveCase cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/stampede"},
        {nullptr, "/home/p", "/home/p/.local/share/stampede"},
        {"", "/home/p", "/home/p/.local/share/stampede"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/stampede"},  // invalid by the XDG rules
        {"/data/xdg", nullptr, "/data/xdg/stampede"},
        {nullptr, nullptr, ""},
        {"relative", "", ""},
        {nullptr, "relative/home", ""},  // the saves would follow the current directory
        {"", ".", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::resolveDataDirectory(c.xdgDataHome, c.home).string(), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

using stampede::test::ScopedEnv;

unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(DataDirectoryTest, DefaultIsCreatedPrivateWithItsParents) {
    stampede_test::TempDirectory dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "share").string());
    auto created = platform::defaultDataDirectory();
    EXPECT_EQ(created, dir.path() / "share" / "stampede");
    EXPECT_EQ(modeOf(created), 0700u);
    EXPECT_EQ(modeOf(dir.path() / "share"), 0700u);
    // Calling again on an existing directory is fine.
    EXPECT_EQ(platform::defaultDataDirectory(), created);
}

TEST(DataDirectoryTest, HomeIsUsedWithoutXdg) {
    stampede_test::TempDirectory dir;
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", dir.path().string());
    EXPECT_EQ(platform::defaultDataDirectory(), dir.path() / ".local" / "share" / "stampede");
}

TEST(DataDirectoryTest, ExistingDirectoryKeepsItsMode) {
    stampede_test::TempDirectory dir;
    auto existing = dir.path() / "mine";
    ASSERT_EQ(::mkdir(existing.c_str(), 0750), 0);
    ::chmod(existing.c_str(), 0750);
    platform::createDataDirectory(existing);
    EXPECT_EQ(modeOf(existing), 0750u);
}

TEST(DataDirectoryTest, AFileInTheWayIsAnError) {
    stampede_test::TempDirectory dir;
    std::ofstream(dir.path() / "file") << "x";
    EXPECT_THROW(platform::createDataDirectory(dir.path() / "file"), std::system_error);
    EXPECT_THROW(platform::createDataDirectory(dir.path() / "file" / "below"), std::system_error);
}

// A relative HOME is ignored, as a relative XDG_DATA_HOME is, and the player
// is told; the home directory of the password database serves instead.
TEST(DataDirectoryTest, RelativeEnvironmentValuesAreIgnoredAndSaid) {
    ScopedEnv xdg("XDG_DATA_HOME", "share");
    ScopedEnv home("HOME", "somewhere");
    std::vector<std::string> notes;
    const auto chosen =
        platform::playerDataDirectory([&](const std::string& note) { notes.push_back(note); });
    EXPECT_TRUE(chosen.empty() || chosen.is_absolute()) << chosen;
    EXPECT_EQ(chosen.string().find("somewhere"), std::string::npos);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "XDG_DATA_HOME is not an absolute path (share), so it is ignored");
    EXPECT_TRUE(notes[1].starts_with("HOME is not an absolute path (somewhere), so it is ignored"))
        << notes[1];
}

}  // namespace
