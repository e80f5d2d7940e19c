#pragma once

#include <optional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // A press by the player: fires onClick only when the button is usable;
    // otherwise returns why not.
    std::optional<std::string> Press();
};

}  // namespace engine
