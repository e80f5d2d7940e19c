#pragma once

#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Canvas.h"

namespace stampede {

// Common shape of the game-over and level-complete overlays: the game state
// controller shows them; they stay until the scene is left and only listen
// to the end of the level.
template <class T>
class ResultOverlay : public engine::SingleInstance<T> {
public:
    engine::Ref<engine::Canvas> containerGO;

    void display() { containerGO->setEnabled(true); }
    void hide() { containerGO->setEnabled(false); }
    // Handler of gameEnded; the overlay is already shown when it runs.
    void endedClicked() {}

protected:
    // Defined in ResultOverlay.cpp, so this header needs nothing from core/.
    void OnEnable() override;
    void OnDisable() override;
};

template <class T>
void describeResultOverlay(engine::ClassBuilder<T>& cls) {
    cls.template base<engine::Behaviour>()
        .operation("display", &T::display)
        .operation("hide", &T::hide)
        .operation("endedClicked", &T::endedClicked)
        .field("containerGO", &T::containerGO);
}

}  // namespace stampede
