#include "app/RunSetup.h"

#include <cerrno>
#include <cstring>

#include "app/OutputTargets.h"
#include "platform/DataDirectory.h"

namespace stampede::app {

SaveDirectory chooseSaveDirectory(const CommandLine& options, const char* temporaryPrefix,
                                  std::ostream& err) {
    SaveDirectory chosen;
    if (options.dataDirectory) {
        chosen.path = *options.dataDirectory;
        platform::createDataDirectory(chosen.path);
    } else if (temporaryPrefix != nullptr) {
        chosen.temporary = std::make_unique<platform::TemporaryDirectory>(temporaryPrefix);
        chosen.path = chosen.temporary->path();
    } else {
        chosen.path = platform::defaultDataDirectory(
            [&err](const std::string& note) { err << "stampede: " << note << '\n'; });
    }
    return chosen;
}

std::vector<std::filesystem::path> protectedSaveDirectories(const std::filesystem::path& runSaves) {
    return {runSaves, platform::playerDataDirectory()};
}

// docs/decisions.md, "Outputs are opened only once the saves' lock is held".
std::optional<std::string> openRunOutputs(const CommandLine& options, const std::filesystem::path& saves,
                                          RunOutputs& outputs) {
    outputs.lock = std::make_unique<platform::DataDirectoryLock>(saves);
    if (!options.trace) return std::nullopt;
    if (auto problem = outputTargetProblem({"--trace", *options.trace}, options.script,
                                           protectedSaveDirectories(saves))) {
        return problem;
    }
    outputs.trace = std::make_unique<std::ofstream>(*options.trace, std::ios::trunc);
    if (!*outputs.trace) return "cannot write the trace " + *options.trace + ": " + std::strerror(errno);
    return std::nullopt;
}

scenario::SessionOptions sessionOptions(const CommandLine& options, const std::filesystem::path& saves,
                                        RunOutputs& outputs) {
    scenario::SessionOptions session;
    session.dataDirectory = saves;
    session.seed = options.seed;
    session.overrides = options.overrides;
    session.autopilot = options.autopilot;
    session.keepLogLines = options.script.has_value();
    session.lock = std::move(outputs.lock);
    session.trace = outputs.trace.get();
    return session;
}

std::optional<std::string> traceWriteProblem(const CommandLine& options, RunOutputs& outputs) {
    if (!outputs.trace) return std::nullopt;
    outputs.trace->flush();
    if (!*outputs.trace) return "writing the trace " + *options.trace + " failed";
    return std::nullopt;
}

}  // namespace stampede::app
