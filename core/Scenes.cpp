#include "core/Scenes.h"

#include "engine/Registry.h"

namespace stampede {

std::optional<std::string> sceneName(Scenes scene) {
    switch (scene) {
        case Scenes::Splash:
            return "Splash";
        case Scenes::Mainmenu:
            return "Mainmenu";
        case Scenes::Gameplay:
            return "Gameplay";
    }
    return std::nullopt;
}

void registerScenesEnum() {
    engine::registerEnum<Scenes>("Scenes", {{0, "Splash"}, {1, "Mainmenu"}, {2, "Gameplay"}});
}

}  // namespace stampede
