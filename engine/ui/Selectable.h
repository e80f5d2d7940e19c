#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

// A control the player can use and select.
class Selectable : public Behaviour {
public:
    bool interactable = true;

    // Makes this the UI's current selection; selecting the selected element
    // again does nothing. Interactability is not looked at.
    void Select();
    bool isSelected() const;
    static Selectable* currentSelection();
    static void clearSelection();

    // Why a player could not use this control now, or nothing when they can:
    // it must be active, enabled, interactable, on a visible canvas, not
    // locked by a canvas group and not covered by an overlay.
    std::optional<std::string> whyNotUsable() const;

protected:
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

private:
    static inline Ref<Selectable> selected_;
};

}  // namespace engine
