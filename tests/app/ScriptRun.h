#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Log.h"
#include "tests/platform/TempDirectory.h"

namespace stampede::test {

// Keeps the game's log lines off the test output while it lives.
class QuietLog {
public:
    QuietLog() : was_(engine::Logger::stderrEnabled()) { engine::Logger::setStderrEnabled(false); }
    ~QuietLog() { engine::Logger::setStderrEnabled(was_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool was_;
};

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The program as a player's shell would start it, in this process.
inline ProgramRun runProgram(const std::vector<std::string>& arguments) {
    QuietLog quiet;
    std::ostringstream out, err;
    ProgramRun run;
    run.code = app::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A script written to a file of its own, then run with `--headless --script`.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& source, const std::string& name = "scenario.txt")
        : path_(directory_ / name) {
        std::ofstream(path_, std::ios::binary) << source;
    }
    std::string path() const { return path_.string(); }
    const stampede_test::TempDirectory& directory() const { return directory_; }

    ProgramRun run(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"--headless", "--script", path()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runProgram(arguments);
    }

private:
    stampede_test::TempDirectory directory_;
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace stampede::test
