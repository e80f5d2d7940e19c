#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/TemporaryDirectory.h"

// What every way of running the game takes from its command line: where the
// saves live and the session's options.
namespace stampede::app {

struct SaveDirectory {
    std::filesystem::path path;
    // Owns a directory made for this run alone; it goes with the run.
    std::unique_ptr<platform::TemporaryDirectory> temporary;
};

// The directory given (created when missing); else a fresh temporary one
// named after `temporaryPrefix`, or the player's own when that is null.
SaveDirectory chooseSaveDirectory(const CommandLine& options, const char* temporaryPrefix);

scenario::SessionOptions sessionOptions(const CommandLine& options, const std::filesystem::path& saves);

}  // namespace stampede::app
