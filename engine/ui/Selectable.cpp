#include "engine/ui/Selectable.h"

#include "engine/ui/Visibility.h"

namespace engine {

void Selectable::Select() {
    Selectable* previous = selected_.get();
    if (previous == this) return;
    selected_ = this;
    if (previous != nullptr) previous->OnDeselect();
    OnSelect();
}

bool Selectable::isSelected() const { return selected_.get() == this; }

Selectable* Selectable::currentSelection() { return selected_.get(); }

void Selectable::clearSelection() { selected_.reset(); }

std::optional<std::string> Selectable::whyNotUsable() const {
    if (!gameObject().activeInHierarchy()) return "it is not active";
    if (!enabled()) return "it is not enabled";
    if (!interactable) return "it is not interactable";
    if (!ui::isVisible(gameObject())) return "it is not visible";
    if (ui::lockedByGroup(gameObject())) return "it is blocked by a canvas group";
    if (const GameObject* overlay = ui::coveringOverlay(gameObject())) {
        return "it is blocked by the overlay " + overlay->path();
    }
    return std::nullopt;
}

}  // namespace engine
