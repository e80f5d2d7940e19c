#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DataDirectoryLock.h"
#include "platform/TempDirectory.h"
#include "support/WebSkips.h"

namespace {

using platform::DataDirectoryInUse;
using platform::DataDirectoryLock;

TEST(DataDirectoryLockTest, OneHolderPerDirectory) {
    STAMPEDE_NEEDS_FILE_LOCKS();
    stampede_test::TempDirectory saves;
    stampede_test::TempDirectory otherSaves;
    {
        DataDirectoryLock first(saves.path());
        EXPECT_TRUE(first.held());
        try {
            DataDirectoryLock second(saves.path());
            ADD_FAILURE() << "a second lock on the same directory was granted";
        } catch (const DataDirectoryInUse& error) {
            EXPECT_EQ(std::string(error.what()), "already running with " + saves.path().string());
        }
        DataDirectoryLock elsewhere(otherSaves.path());
        EXPECT_TRUE(elsewhere.held());

        struct stat info {};
        ASSERT_EQ(::stat((saves.path() / DataDirectoryLock::kFileName).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    DataDirectoryLock again(saves.path());
    EXPECT_TRUE(again.held());
}

// A game that was killed leaves no lock behind.
TEST(DataDirectoryLockTest, AnotherProcessHoldsItUntilItDies) {
    STAMPEDE_NEEDS_FORK();
    stampede_test::TempDirectory saves;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        DataDirectoryLock held(saves.path());
        const char yes = held.held() ? 'y' : 'n';
        if (::write(ready[1], &yes, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    EXPECT_THROW(DataDirectoryLock{saves.path()}, DataDirectoryInUse);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_NO_THROW(DataDirectoryLock{saves.path()});
}

// Only a lock on a regular file keeps a second copy off the saves: anything
// else at the lock's name is refused, and left as it is.
TEST(DataDirectoryLockTest, AnythingButARegularFileAtItsNameIsRefused) {
    STAMPEDE_NEEDS_FILE_LOCKS();
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& lock);
        const char* kind;
    };
    const Case cases[] = {
        {"directory", [](const auto& lock) { std::filesystem::create_directory(lock); }, "a directory"},
        {"link to a file",
         [](const auto& lock) {
             std::ofstream(lock.string() + ".real") << "";
             std::filesystem::create_symlink(lock.string() + ".real", lock);
         },
         "a symbolic link"},
        {"dangling link",
         [](const auto& lock) { std::filesystem::create_symlink("/nonexistent/lock", lock); },
         "a symbolic link"},
        {"pipe", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stampede_test::TempDirectory saves;
        const auto lock = saves.path() / DataDirectoryLock::kFileName;
        c.make(lock);
        const auto before = std::filesystem::symlink_status(lock).type();
        try {
            DataDirectoryLock taken(saves.path());
            ADD_FAILURE() << "a lock was granted over " << c.name;
        } catch (const platform::DataDirectoryUnavailable& error) {
            EXPECT_EQ(std::string(error.what()),
                      "cannot lock " + saves.path().string() + ": stampede.lock there is " + c.kind +
                          ", so no lock would keep a second copy of the game off these saves");
        }
        EXPECT_EQ(std::filesystem::symlink_status(lock).type(), before);
    }
}

}  // namespace
