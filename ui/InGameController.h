#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/Text.h"

namespace stampede {

// The in-game HUD: shows the title of the level being played and follows the
// four status changes of the level.
class InGameController : public engine::SingleInstance<InGameController> {
public:
    engine::Ref<engine::Text> LevelText;

    // The HUD's hooks for the status events; nothing to do yet.
    void pauseClicked() {}
    void resumeClicked() {}
    void startedClicked() {}
    void endedClicked() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace stampede
