// The headless program: the scenario runner and the fixed-clock demo run.
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "app/GameSession.h"
#include "app/RunSetup.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/TraceListener.h"
#include "platform/DataDirectoryLock.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::app {
namespace {

// A script past this is not a script; reading it whole would only hurt.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

struct TextFile {
    std::string text;
    std::optional<std::string> error;
};

TextFile readScript(const std::string& file) {
    TextFile result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot read the script " + file + ": " + std::strerror(errno);
        return result;
    }
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        result.text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (result.text.size() > kMaxScriptBytes) {
            result.error =
                "the script " + file + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
            return result;
        }
    }
    if (in.bad()) result.error = "cannot read the script " + file;
    return result;
}

// Prints each scene the game loads, with the frame and the game time, and
// when the game stands still for a full-screen ad.
class SceneChangePrinter final : public engine::TraceListener {
public:
    explicit SceneChangePrinter(std::ostream& out) : out_(out) {}
    void sceneLoaded(const std::string& name) override { stamp() << "scene " << name << '\n'; }
    void applicationPaused(bool paused) override {
        if (!paused) {
            stamp() << "application resumed\n";
            return;
        }
        const auto ad = sdk::Networks::shownAd();
        stamp() << "application paused"
                << (ad ? " by the full-screen ad " + *ad + "; game time stands still until it closes" : "")
                << '\n';
    }

private:
    std::ostream& stamp() {
        engine::Runtime& runtime = engine::Runtime::current();
        return out_ << "frame " << runtime.time().frameCount
                    << ", t=" << scenario::formatDouble(runtime.time().time) << ": ";
    }
    std::ostream& out_;
};

// Without a script nobody would close a full-screen test ad and the demo
// would stand still at the first one; this viewer closes each after a short
// look, as a player does.
class TestAdViewer {
public:
    void watch(double frameSeconds, std::ostream& out) {
        const auto shown = sdk::Networks::shownAd();
        if (!shown) {
            watched_ = 0.0;
            return;
        }
        watched_ += frameSeconds;
        if (watched_ < kLookSeconds) return;
        if (sdk::Networks::closeShownAd()) out << "closed the test ad " << *shown << '\n';
        watched_ = 0.0;
    }

private:
    static constexpr double kLookSeconds = 2.0;
    double watched_ = 0.0;
};

int argumentError(std::ostream& err, const std::string& message) {
    err << "stampede: " << message << '\n';
    return scenario::kScriptError;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const CommandLineParse parsed = parseCommandLine(arguments);
    if (parsed.error) return argumentError(err, *parsed.error);
    const CommandLine& options = parsed.options;
    if (options.help) {
        printUsage(out);
        return 0;
    }
    if (options.icon) return writeIcon(options, out, err);

    // Everything is read and checked before the game starts.
    std::optional<scenario::Script> script;
    if (options.script) {
        TextFile source = readScript(*options.script);
        if (source.error) return argumentError(err, *source.error);
        scenario::ParseResult result = scenario::parseScript(source.text, *options.script);
        if (result.error) {
            err << *options.script << ':' << result.error->line << ": " << result.error->message << '\n';
            return scenario::kScriptError;
        }
        script = std::move(result.script);
    }
    try {
        // The window and the picture take the saves' lock too.
        if (options.screenshot) return runScreenshot(options, script, out, err);
        if (!options.headless) return runDesktop(options, out, err);
        // A scenario never touches the player's own saves.
        const SaveDirectory saves = chooseSaveDirectory(options, script ? "stampede-scenario" : nullptr, err);
        RunOutputs outputs;
        if (auto problem = openRunOutputs(options, saves.path, outputs)) return argumentError(err, *problem);
        scenario::SessionOptions settings = sessionOptions(options, saves.path, outputs);

        int code = scenario::kPassed;
        {
            scenario::GameSession session(std::move(settings));
            if (options.ads) applyAdsChoice(*options.ads, session.runtime());
            if (script) {
                scenario::RunnerOptions runnerOptions;
                runnerOptions.frameSeconds = options.frameSeconds;
                runnerOptions.windowSize = {options.width, options.height};
                scenario::ScenarioRunner runner(session, *script, runnerOptions, out, err);
                code = runner.run();
            } else {
                SceneChangePrinter printer(out);
                // The printer goes before the session, whose shutdown still
                // reports; also when the start fails.
                const engine::Subscription listening = session.runtime().subscribeTrace(printer);
                session.start();
                std::optional<std::string> problem = session.overrideError();
                TestAdViewer viewer;
                std::int64_t frame = 0;
                // The player may leave through the menu's exit; the session
                // then closes as at the end of the run.
                for (; !problem && frame < *options.frames && !engine::Application::quitRequested();
                     ++frame) {
                    session.tick(options.frameSeconds);
                    viewer.watch(options.frameSeconds, out);
                    problem = session.overrideError();
                }
                if (problem) return argumentError(err, *problem);
                if (engine::Application::quitRequested()) out << "the game quit\n";
                out << "ran " << frame
                    << " frames, t=" << scenario::formatDouble(session.runtime().time().time) << '\n';
            }
        }
        if (auto problem = traceWriteProblem(options, outputs)) return argumentError(err, *problem);
        return code;
    } catch (const platform::DataDirectoryUnavailable& error) {
        err << "stampede: " << error.what() << '\n';
        return scenario::kAlreadyRunning;
    } catch (const std::exception& error) {
        return argumentError(err, error.what());
    }
}

}  // namespace stampede::app
