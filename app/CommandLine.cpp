#include "app/CommandLine.h"

#include <cmath>
#include <utility>

#include "app/Script.h"

namespace stampede::app {

void printUsage(std::ostream& out) {
    out << "Usage:\n"
           "  stampede [--fullscreen] [--size WxH] [--data-dir DIR] [--trace FILE.jsonl] [--seed N] [--ads "
           "MODE]\n"
           "           [--set Class.field=VALUE]...\n"
           "      Starts the game in a window. F11 or Alt+Enter switches to full screen, F1 shows the\n"
           "      debug overlay; closing the window quits. With --frames N it quits after N frames.\n"
           "  stampede --screenshot FILE.png [--script FILE | --at SECONDS] [--size WxH] [the options "
           "above]\n"
           "      Plays without a display (SDL's offscreen driver) and writes one frame as a PNG: after the\n"
           "      script, or after SECONDS of play on the fixed clock (default: the first frame).\n"
           "  stampede --headless --script FILE [--trace FILE.jsonl] [--data-dir DIR] [--seed N] [--dt "
           "SECONDS]\n"
           "           [--set Class.field=VALUE]...\n"
           "      Starts the game without a window and runs the scenario script FILE line by line.\n"
           "      Exit status: 0 when every expect held, 1 at the first failed expect or refused action,\n"
           "      2 for an error in the script or the arguments.\n"
           "  stampede --headless --frames N [--trace FILE.jsonl] [--data-dir DIR] [--seed N] [--dt "
           "SECONDS]\n"
           "           [--set Class.field=VALUE]...\n"
           "      Runs the game N frames on a fixed clock and prints each scene change.\n"
           "  stampede --icon FILE.png\n"
           "      Writes the game's 256x256 icon (the install puts it beside the desktop entry).\n"
           "  stampede --help\n"
           "\n"
           "Options:\n"
           "  --script FILE         the scenario script (see docs/scenario-scripts.md)\n"
           "  --frames N            how many frames to run without a script\n"
           "  --trace FILE.jsonl    writes what happened, one JSON object a line\n"
           "  --data-dir DIR        where the save data lives; scripts default to a fresh temporary\n"
           "                        directory, --frames to the player's data directory\n"
           "  --seed N              seeds every random source (default 0)\n"
           "  --dt SECONDS          the fixed frame time, 0.0001 to 1 (default 1/60)\n"
           "  --set Class.field=V   an editor value for every component of Class, set before its Awake\n"
           "  --autopilot           the bull drives itself to the nearest person, runners first\n"
           "  --ads MODE            how the simulated ad networks answer every unit: fill, nofill, or\n"
           "                        random[:SEED] (a fresh fill-or-not every frame, replayable by seed)\n"
           "  --screenshot FILE     writes the frame to FILE (PNG) instead of opening a window\n"
           "  --at SECONDS          with --screenshot: the seconds of play before the picture\n"
           "  --size WxH            the window or picture size in pixels (default 1280x720)\n"
           "  --fullscreen          starts in full screen\n";
}

namespace {

bool takesValue(const std::string& option) {
    return option == "--script" || option == "--frames" || option == "--trace" || option == "--data-dir" ||
           option == "--seed" || option == "--dt" || option == "--set" || option == "--screenshot" ||
           option == "--at" || option == "--ads" || option == "--size" || option == "--icon";
}

// "1280x720"; each side from 64 to 8192 pixels.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = scenario::parseInteger(text.substr(0, x));
    const auto height = scenario::parseInteger(text.substr(x + 1));
    if (!width || !height || *width < 64 || *height < 64 || *width > 8192 || *height > 8192)
        return std::nullopt;
    return std::make_pair(static_cast<int>(*width), static_cast<int>(*height));
}

}  // namespace

CommandLineParse parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineParse result;
    CommandLine& options = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--autopilot") {
            if (value) return fail("--autopilot takes no value");
            options.autopilot = true;
            continue;
        }
        if (option == "--headless") {
            if (value) return fail("--headless takes no value");
            options.headless = true;
            continue;
        }
        if (option == "--fullscreen") {
            if (value) return fail("--fullscreen takes no value");
            options.fullscreen = true;
            continue;
        }
        if (!takesValue(option)) return fail("unknown argument " + arguments[i] + " (see --help)");
        if (!value) {
            if (i + 1 >= arguments.size()) return fail(option + " needs a value (see --help)");
            value = arguments[++i];
        }
        if (option == "--script") {
            if (value->empty()) return fail("--script needs a file name");
            options.script = *value;
        } else if (option == "--trace") {
            if (value->empty()) return fail("--trace needs a file name");
            options.trace = *value;
        } else if (option == "--data-dir") {
            if (value->empty()) return fail("--data-dir needs a directory");
            options.dataDirectory = *value;
        } else if (option == "--frames") {
            auto frames = scenario::parseInteger(*value);
            if (!frames || *frames < 0 || *frames > scenario::kMaxFrames) {
                return fail("--frames takes a whole number from 0 to " +
                            std::to_string(scenario::kMaxFrames) + ", got " + *value);
            }
            options.frames = *frames;
        } else if (option == "--seed") {
            auto seed = scenario::parseInteger(*value);
            if (!seed || *seed < 0 || *seed > 0xffffffffLL) {
                return fail("--seed takes a whole number from 0 to 4294967295, got " + *value);
            }
            options.seed = static_cast<std::uint32_t>(*seed);
        } else if (option == "--dt") {
            auto dt = scenario::parseNumber(*value);
            // Below a tenth of a millisecond a script's waits would take
            // billions of frames.
            if (!dt || *dt < kMinFrameSeconds || *dt > 1.0)
                return fail("--dt takes seconds from 0.0001 to 1, got " + *value);
            options.frameSeconds = *dt;
        } else if (option == "--screenshot") {
            if (value->empty()) return fail("--screenshot needs a file name");
            options.screenshot = *value;
        } else if (option == "--icon") {
            if (value->empty()) return fail("--icon needs a file name");
            options.icon = *value;
        } else if (option == "--at") {
            auto at = scenario::parseNumber(*value);
            if (!at || *at < 0.0 || *at > 3600.0)
                return fail("--at takes seconds from 0 to 3600, got " + *value);
            options.at = *at;
        } else if (option == "--ads") {
            auto parsed = parseAdsChoice(*value);
            if (!parsed.choice) return fail(parsed.error);
            options.ads = *parsed.choice;
        } else if (option == "--size") {
            auto size = parseSize(*value);
            if (!size) return fail("--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels, got " + *value);
            options.width = size->first;
            options.height = size->second;
        } else if (option == "--set") {
            auto parsed = scenario::parseFieldOverride(*value);
            if (!parsed.value) return fail(parsed.error);
            options.overrides.push_back(std::move(*parsed.value));
        }
    }
    if (options.help || options.icon) return result;
    if (options.at && !options.screenshot) return fail("--at goes with --screenshot FILE (see --help)");
    if (options.screenshot) {
        if (options.headless) return fail("give either --headless or --screenshot, not both");
        if (options.frames) return fail("--screenshot takes --script FILE or --at SECONDS, not --frames");
        if (options.script && options.at) return fail("give either --script or --at, not both");
        return result;
    }
    if (!options.headless) {
        if (options.script) return fail("--script needs --headless or --screenshot (see --help)");
        return result;
    }
    if (options.script && options.frames) return fail("give either --script or --frames, not both");
    if (!options.script && !options.frames)
        return fail("--headless needs --script FILE or --frames N (see --help)");
    return result;
}

}  // namespace stampede::app
