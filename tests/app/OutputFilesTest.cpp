// The pictures the program writes never replace the player's saves or
// anything that is not a picture, and a picture that could not be written
// is never reported as written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DataDirectoryLock.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "support/ScopedEnv.h"
#include "support/WebSkips.h"
#include "tests/app/ScriptRun.h"

namespace stampede::test {
namespace {

using platform::SqlitePreferenceBackend;

struct Saves {
    stampede_test::TempDirectory directory;
    std::filesystem::path store = SqlitePreferenceBackend::fileIn(directory.path());
    Saves() { SqlitePreferenceBackend(store, {}).write("coins", 778); }
    std::string dir() const { return directory.path().string(); }
};

TEST(OutputFiles, PicturesRefuseTheSaveDataAndAnythingButAPicture) {
    const Saves saves;
    const std::string saved = readFile(saves.store);
    std::ofstream(saves.directory / "notes.txt") << "the player's notes";
    std::ofstream(saves.directory / "preferences.sqlite.damaged-20260101T000000Z") << "kept for rescue";
    const std::string savesIn = "the save data in " + saves.dir();
    struct Case {
        std::string file;
        std::string what;
    };
    const std::vector<Case> cases = {
        {saves.store.string(), savesIn},
        {saves.store.string() + "-wal", savesIn},
        {(saves.directory / "preferences.sqlite.damaged-20260101T000000Z").string(), savesIn},
        {(saves.directory / platform::DataDirectoryLock::kFileName).string(), savesIn},
        {(saves.directory / "notes.txt").string(), "a file that is not a PNG picture"},
        {"/dev/full", "a file that is not a PNG picture"},
    };
    for (const auto& c : cases) {
        for (const char* option : {"--screenshot", "--icon"}) {
            SCOPED_TRACE(std::string(option) + " " + c.file);
            std::vector<std::string> arguments{option, c.file, "--data-dir", saves.dir()};
            if (std::string(option) == "--screenshot") arguments.insert(arguments.end(), {"--at", "0"});
            const ProgramRun run = runProgram(arguments);
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.err, "stampede: " + std::string(option) + " " + c.file + " would overwrite " +
                                   c.what + "\n");
            EXPECT_EQ(run.out.find("wrote"), std::string::npos);
        }
    }
    EXPECT_TRUE(readFile(saves.store) == saved);
    EXPECT_EQ(readFile(saves.directory / "notes.txt"), "the player's notes");
}

// Without --data-dir the picture plays on saves of its own, and the
// player's own are still out of its reach.
TEST(OutputFiles, PicturesRefuseThePlayersOwnSaves) {
    const stampede_test::TempDirectory xdg;
    const ScopedEnv home("XDG_DATA_HOME", xdg.path().string());
    const auto own = xdg / "stampede" / SqlitePreferenceBackend::kFileName;
    std::filesystem::create_directory(xdg / "stampede");
    SqlitePreferenceBackend(own, {}).write("coins", 778);
    const std::string saved = readFile(own);

    const ProgramRun shot = runProgram({"--screenshot", own.string(), "--at", "0"});
    EXPECT_EQ(shot.code, 2);
    EXPECT_EQ(shot.err, "stampede: --screenshot " + own.string() + " would overwrite the save data in " +
                            (xdg / "stampede").string() + "\n");
    const ProgramRun icon = runProgram({"--icon", own.string()});
    EXPECT_EQ(icon.code, 2);
    EXPECT_TRUE(readFile(own) == saved);
}

TEST(OutputFiles, AnIconThatCannotBeWrittenWholeIsAFailure) {
    const stampede_test::TempDirectory dir;
    const auto icon = dir / "stampede.png";
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};  // room for part of the picture only
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        const ProgramRun run = runProgram({"--icon", icon.string()});
        const bool oneLine = run.err.starts_with("stampede: cannot write " + icon.string() + ": ") &&
                             run.err.find('\n') == run.err.size() - 1;
        ::_exit(run.code == 1 && oneLine && run.out.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was reported as success, or not in one line";
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a partial picture was left";

    // With room, the same icon is written.
    const ProgramRun run = runProgram({"--icon", icon.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(readFile(icon).substr(0, 4), "\x89PNG");
}

// The window writes the trace it is given, as the headless runs do.
TEST(OutputFiles, TheWindowWritesItsTrace) {
    STAMPEDE_SKIP_ON_WEB("opens no window under Node");
    const ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    const Saves saves;
    const auto trace = saves.directory / "window.jsonl";
    const ProgramRun run =
        runProgram({"--frames", "3", "--data-dir", saves.dir(), "--trace", trace.string()});
    // A window needs a display (a virtual one will do: Xvfb); none is refused.
    if (run.code == 1 && (run.err.find("OpenGL ES 3") != std::string::npos ||
                          run.err.find("no display") != std::string::npos)) {
        GTEST_SKIP() << run.err;
    }
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(readFile(trace).find("\"kind\":\"scene\",\"name\":\"Splash\""), std::string::npos)
        << readFile(trace);
}

}  // namespace
}  // namespace stampede::test
