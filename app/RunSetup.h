#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/DataDirectoryLock.h"
#include "platform/TemporaryDirectory.h"

// What every way of running the game takes from its command line: where the
// saves live, the saves' lock, the trace and the session's options.
namespace stampede::app {

struct SaveDirectory {
    std::filesystem::path path;
    // Owns a directory made for this run alone; it goes with the run.
    std::unique_ptr<platform::TemporaryDirectory> temporary;
};

// The directory given (created when missing); else a fresh temporary one
// named after `temporaryPrefix`, or the player's own when that is null. An
// environment value that was ignored on the way is said on `err`.
SaveDirectory chooseSaveDirectory(const CommandLine& options, const char* temporaryPrefix, std::ostream& err);

// The directories whose save data no output may replace: the run's and the
// player's own.
std::vector<std::filesystem::path> protectedSaveDirectories(const std::filesystem::path& runSaves);

// What a run holds before it writes anything: the saves' lock first, so a
// copy refused for another game's saves opens no output at all; then the
// trace, when one was asked for.
struct RunOutputs {
    std::unique_ptr<platform::DataDirectoryLock> lock;
    std::unique_ptr<std::ofstream> trace;
};

// Takes the lock (throws platform::DataDirectoryUnavailable) and opens the trace.
// The one-line problem when the trace may not or cannot be written.
std::optional<std::string> openRunOutputs(const CommandLine& options, const std::filesystem::path& saves,
                                          RunOutputs& outputs);

// The session's options, holding the lock and writing the trace of `outputs`.
scenario::SessionOptions sessionOptions(const CommandLine& options, const std::filesystem::path& saves,
                                        RunOutputs& outputs);

// One line when writing the trace failed on the way.
std::optional<std::string> traceWriteProblem(const CommandLine& options, RunOutputs& outputs);

}  // namespace stampede::app
