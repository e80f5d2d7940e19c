#include "platform/sdl/UiPointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"

namespace platform::sdl {
namespace {

engine::Selectable* controlAt(const std::vector<UiElement>& elements, float x, float y) {
    const UiElement* top = topmostAt(elements, x, y);
    return top != nullptr ? top->control : nullptr;
}

const UiElement* elementOf(const std::vector<UiElement>& elements, const engine::Selectable* control) {
    for (const UiElement& element : elements) {
        if (element.control == control && element.object == &control->gameObject()) return &element;
    }
    return nullptr;
}

}  // namespace

float scrollbarValueAt(const UiRect& rect, float x, float y) {
    if (rect.width >= rect.height) return rect.width > 0.0f ? (x - rect.x) / rect.width : 0.0f;
    return rect.height > 0.0f ? 1.0f - (y - rect.y) / rect.height : 0.0f;
}

bool UiPointer::press(const std::vector<UiElement>& elements, float x, float y) {
    const UiElement* top = topmostAt(elements, x, y);
    capturing_ = top != nullptr;
    pressed_.reset();
    if (top == nullptr || top->control == nullptr) return capturing_;
    // A control that refuses (disabled, locked, covered) still takes the press.
    if (top->control->whyNotUsable()) return true;
    pressed_ = top->control;
    top->control->Select();
    dragScrollbar(elements, x, y);
    return true;
}

void UiPointer::move(const std::vector<UiElement>& elements, float x, float y) {
    hovered_ = controlAt(elements, x, y);
    if (pressed_.get() != nullptr) dragScrollbar(elements, x, y);
}

bool UiPointer::release(const std::vector<UiElement>& elements, float x, float y) {
    const bool had = capturing_;
    engine::Selectable* control = pressed_.get();
    capturing_ = false;
    pressed_.reset();
    if (control == nullptr) return had;
    // A click is a press and a release on the same control, as on a phone.
    if (auto* button = dynamic_cast<engine::Button*>(control);
        button != nullptr && controlAt(elements, x, y) == control) {
        button->Press();
    }
    return had;
}

void UiPointer::dragScrollbar(const std::vector<UiElement>& elements, float x, float y) {
    auto* bar = dynamic_cast<engine::Scrollbar*>(pressed_.get());
    if (bar == nullptr) return;
    if (const UiElement* element = elementOf(elements, bar)) bar->Drag(scrollbarValueAt(element->rect, x, y));
}

}  // namespace platform::sdl
