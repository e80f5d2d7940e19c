#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
