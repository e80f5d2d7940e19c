#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace stampede::app {

struct CommandLine;
}  // namespace stampede::app

namespace stampede::scenario {
struct Script;
}

namespace stampede::app {

// The game in a window: real clock, vsync, sound, mouse, keyboard and touch.
// Exit status 0 when the player quits.
int runDesktop(const CommandLine& options, std::ostream& out, std::ostream& err);

// Writes the game's icon (--icon FILE) as a PNG.
int writeIcon(const CommandLine& options, std::ostream& out, std::ostream& err);

// One frame of the game as a PNG, drawn without a display: after the script
// when there is one, else after --at seconds of play.
int runScreenshot(const CommandLine& options, const std::optional<scenario::Script>& script,
                  std::ostream& out, std::ostream& err);

}  // namespace stampede::app
