#pragma once

#include "core/Scenes.h"
#include "engine/SingleInstance.h"

namespace stampede {

// The one component that loads scenes. It lives on an object that survives
// every load, so the splash scene's loader serves the whole run.
class SceneMngmtController : public engine::SingleInstance<SceneMngmtController> {
public:
    // Loads the scene named after `i` as the only loaded scene (at the end of
    // the frame); objects kept across loads stay.
    void LoadScene(Scenes i);

protected:
    void onCreated() override;
};

}  // namespace stampede
