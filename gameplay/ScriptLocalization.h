#pragma once

#include <string>

namespace stampede {

// The game's texts that could be translated; the game ships in one language,
// so every term is its own text.
struct ScriptLocalization {
    // What the HUD's level title starts with.
    static std::string LevelTitle() { return "Level : "; }
    static std::string Get(std::string Term) { return Term; }
};

}  // namespace stampede
