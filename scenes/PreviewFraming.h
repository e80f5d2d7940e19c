#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectLayout.h"

namespace stampede {

// Keeps the inventory's preview bull inside its window on every screen
// shape. The window is a hole in the menu through which the full-screen
// preview camera shows; the hole moves and shrinks with the menu's layout,
// so the camera's field of view and lens shift follow it: the hole always
// shows what it shows on the 1920 x 1080 reference screen, scaled.
class PreviewFraming : public engine::Behaviour {
public:
    // The hole in the menu.
    engine::Ref<engine::RectLayout> Window;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float designedFieldOfView_ = 60.0f;
};

}  // namespace stampede
