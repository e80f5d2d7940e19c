// A file the game writes for the player (a screenshot, the icon) is there
// whole or not at all, and a failure is never reported as success.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/TempDirectory.h"
#include "platform/WholeFile.h"

namespace stampede::test {
namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names(const std::filesystem::path& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Runs `body` in a child whose files may not grow past `bytes`, as on a
// nearly full disk; its exit status.
int withFilesLimitedTo(rlim_t bytes, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(WholeFileTest, IsWrittenAndReplacesAnEarlierFile) {
    const stampede_test::TempDirectory dir;
    const auto file = dir / "shot.png";
    ASSERT_EQ(platform::writeWholeFile(file, "first"), std::nullopt);
    ASSERT_EQ(platform::writeWholeFile(file, "second picture"), std::nullopt);
    EXPECT_EQ(contents(file), "second picture");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shot.png"});
}

TEST(WholeFileTest, AFailedWriteLeavesNothingBehindAndWhatWasThereUntouched) {
    const stampede_test::TempDirectory dir;
    const std::string big(20000, 'p');
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
        const auto file = dir / "shot.png";
        std::filesystem::remove(file);
        if (earlier) std::ofstream(file) << "the earlier picture";
        const int status = withFilesLimitedTo(8192, [&] {
            const auto problem = platform::writeWholeFile(file, big);
            return problem && problem->starts_with("cannot write " + file.string() + ": ") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "the failure was not reported";
        if (earlier) {
            EXPECT_EQ(contents(file), "the earlier picture");
            EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shot.png"});
        } else {
            EXPECT_TRUE(names(dir.path()).empty());
        }
    }
}

TEST(WholeFileTest, OnlyARegularFileIsReplaced) {
    const stampede_test::TempDirectory dir;
    std::filesystem::create_directory(dir / "folder");
    for (const std::filesystem::path& file : {dir / "folder", std::filesystem::path("/dev/full")}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(platform::writeWholeFile(file, "picture"),
                  "cannot write " + file.string() + ": it is not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"folder"});
}

}  // namespace
}  // namespace stampede::test
