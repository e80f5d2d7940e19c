#pragma once

#include "core/Scenes.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Canvas.h"

namespace stampede {

class SceneMngmtController;

// The loading overlay of the main-menu and gameplay scenes: covers the screen
// at once, then loads the next scene after TimeToLoad seconds.
class LoadingController : public engine::SingleInstance<LoadingController> {
public:
    // The overlay's canvas, enabled while the overlay shows (set in the scene).
    engine::Ref<engine::Canvas> containerGO;
    // Seconds between showing the overlay and loading the scene (set in the scene).
    int TimeToLoad = 0;

    void display(Scenes s);
    void hide();
    // Debug aid: the selected level, the game mode and the skin slot, one per line.
    void PrintIndexes();

protected:
    void Start() override;

private:
    engine::Coroutine loadAfterWait(Scenes s);

    engine::Ref<SceneMngmtController> _sceneMngmtController;
    // Set once a sequence has asked for its scene: a second display while the
    // first wait runs must not load a second scene in the same frame.
    bool loadRequested_ = false;
};

}  // namespace stampede
