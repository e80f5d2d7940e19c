#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/TempDirectory.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "support/WebSkips.h"

namespace {

using platform::SqlitePreferenceBackend;

// In the child: count "coins" up from what is stored, telling the parent
// each value once write() has returned for it. Never returns.
[[noreturn]] void countCoinsForever(const std::filesystem::path& file, int reportFd) {
    SqlitePreferenceBackend store(file, [](const std::string&) { ::_exit(3); });
    std::int32_t coins = 0;
    if (auto stored = store.read("coins")) {
        coins = std::get<std::int32_t>(*stored);
    }
    for (;;) {
        ++coins;
        store.write("coins", coins);
        if (::write(reportFd, &coins, sizeof coins) != sizeof coins) {
            ::_exit(4);
        }
    }
}

// The child is killed at random moments (during open, between writes, in the
// middle of a commit). Every value write() returned for must be there after,
// and the file must open cleanly every time.
TEST(SqlitePreferenceKillTest, WrittenValuesSurviveSigkill) {
    STAMPEDE_NEEDS_FORK();
    stampede_test::TempDirectory dir;
    const auto file = SqlitePreferenceBackend::fileIn(dir.path());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterUs(0, 20000);

    std::optional<std::int32_t> stored;
    int roundsWithWrites = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            countCoinsForever(file, fds[1]);
        }
        ::close(fds[1]);
        std::optional<std::int32_t> reported;
        std::int32_t value = 0;
        // Every other round waits for a first acknowledged write, so that
        // most kills land among writes whatever the machine's speed; the
        // others may also hit the child while it opens the file.
        if (round % 2 == 1) {
            pollfd ready{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the child wrote nothing in 10 s";
            ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
            reported = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with status " << WEXITSTATUS(status);

        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            reported = value;
        }
        ::close(fds[0]);

        std::vector<std::string> reports;
        SqlitePreferenceBackend store(file, [&](const std::string& m) { reports.push_back(m); });
        EXPECT_TRUE(reports.empty()) << reports.front();
        auto now = store.read("coins");
        // The last acknowledged value, or the one whose write was in flight.
        std::optional<std::int32_t> floor = reported ? reported : stored;
        std::int32_t next = floor.value_or(0) + 1;
        if (now.has_value()) {
            std::int32_t coins = std::get<std::int32_t>(*now);
            EXPECT_TRUE(coins == floor || coins == next)
                << "stored " << coins << ", last acknowledged " << floor.value_or(-1);
            stored = coins;
        } else {
            EXPECT_FALSE(floor.has_value()) << "lost every value; last acknowledged " << *floor;
        }
        if (reported) {
            ++roundsWithWrites;
        }
    }
    EXPECT_GE(roundsWithWrites, 15);
}

// A group of changes killed before it ends leaves none of them in the file;
// once it has ended, all of them are there.
TEST(SqlitePreferenceKillTest, AGroupReachesTheFileWholeOrNotAtAll) {
    STAMPEDE_NEEDS_FORK();
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "killed after the group" : "killed inside the group");
        stampede_test::TempDirectory dir;
        const auto file = SqlitePreferenceBackend::fileIn(dir.path());
        SqlitePreferenceBackend(file, {}).write("coins", 150);
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SqlitePreferenceBackend store(file, {});
            store.beginGroup();
            store.write("InventoryItemUnlocked1", 1);
            store.write("coins", 0);
            if (ended) store.endGroup();
            const char done = 'd';
            if (::write(fds[1], &done, 1) != 1) ::_exit(4);
            ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char done = 0;
        pollfd ready{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 10000), 1);
        ASSERT_EQ(::read(fds[0], &done, 1), 1);
        ::close(fds[0]);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        SqlitePreferenceBackend store(file, {});
        EXPECT_EQ(store.read("InventoryItemUnlocked1").has_value(), ended);
        EXPECT_EQ(store.read("coins"), std::optional<engine::PreferenceValue>(ended ? 0 : 150));
    }
}

}  // namespace
