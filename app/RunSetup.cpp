#include "app/RunSetup.h"

#include "platform/DataDirectory.h"

namespace stampede::app {

SaveDirectory chooseSaveDirectory(const CommandLine& options, const char* temporaryPrefix) {
    SaveDirectory chosen;
    if (options.dataDirectory) {
        chosen.path = *options.dataDirectory;
        platform::createDataDirectory(chosen.path);
    } else if (temporaryPrefix != nullptr) {
        chosen.temporary = std::make_unique<platform::TemporaryDirectory>(temporaryPrefix);
        chosen.path = chosen.temporary->path();
    } else {
        chosen.path = platform::defaultDataDirectory();
    }
    return chosen;
}

scenario::SessionOptions sessionOptions(const CommandLine& options, const std::filesystem::path& saves) {
    scenario::SessionOptions session;
    session.dataDirectory = saves;
    session.seed = options.seed;
    session.overrides = options.overrides;
    session.autopilot = options.autopilot;
    return session;
}

}  // namespace stampede::app
