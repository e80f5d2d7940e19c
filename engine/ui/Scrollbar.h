#pragma once

#include <optional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A slider-like bar whose value runs from 0 to 1.
class Scrollbar : public Selectable {
public:
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to 0..1 and raises onValueChanged only when the value changes.
    void setValue(float value);
    // A drag by the player, refused (with the reason) when the bar is not usable.
    std::optional<std::string> Drag(float value);

private:
    float value_ = 0.0f;
};

}  // namespace engine
