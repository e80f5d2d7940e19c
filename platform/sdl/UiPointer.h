#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "platform/sdl/UiSnapshot.h"

namespace platform::sdl {

// The player's pointer over the UI: hover, press, click on release over the
// same control, and dragging a scroll bar. A press that lands on the UI is the
// UI's until it is released, so the game never sees it; a press on the play
// area is the game's.
class UiPointer {
public:
    // True when the UI takes the press.
    bool press(const std::vector<UiElement>& elements, float x, float y);
    void move(const std::vector<UiElement>& elements, float x, float y);
    // True when the UI had the press.
    bool release(const std::vector<UiElement>& elements, float x, float y);

    engine::Selectable* hovered() const { return hovered_.get(); }
    engine::Selectable* pressed() const { return pressed_.get(); }
    bool capturing() const { return capturing_; }

private:
    void dragScrollbar(const std::vector<UiElement>& elements, float x, float y);

    engine::Ref<engine::Selectable> hovered_;
    engine::Ref<engine::Selectable> pressed_;
    bool capturing_ = false;
};

// A scroll bar's value at a point of its rectangle: left to right when it is
// wider than tall, bottom to top otherwise.
float scrollbarValueAt(const UiRect& rect, float x, float y);

}  // namespace platform::sdl
