#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AdsChoice.h"
#include "app/GameSession.h"

namespace stampede::app {

// The shortest fixed frame a run may take.
inline constexpr double kMinFrameSeconds = 1e-4;

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool autopilot = false;
    std::optional<std::string> script;
    std::optional<std::int64_t> frames;
    std::optional<std::string> trace;
    std::optional<std::string> dataDirectory;
    std::uint32_t seed = 0;
    double frameSeconds = 1.0 / 60.0;  // kMinFrameSeconds to 1
    std::vector<scenario::FieldOverride> overrides;
    // The desktop game and its screenshots.
    std::optional<std::string> screenshot;
    std::optional<std::string> icon;  // writes the icon there and exits
    std::optional<double> at;         // seconds of play before the screenshot
    std::optional<AdsChoice> ads;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

struct CommandLineParse {
    CommandLine options;
    std::optional<std::string> error;
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after '=' (--seed=3).
CommandLineParse parseCommandLine(const std::vector<std::string>& arguments);

void printUsage(std::ostream& out);

// The whole program: the exit code, output to `out` and `err`.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace stampede::app
