#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// The played level's number and name across the screen when it starts
// ("Level 1: Quiet Street"), fading out after a few seconds. The HUD's
// level title stays as it is.
class LevelBanner : public engine::Behaviour {
public:
    static constexpr float kShownSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.6f;

    engine::Ref<engine::Text> Label;
    // The levels' names, by level index.
    std::vector<std::string> names;

    // "Level N: Name", or "Level N" without a name.
    static std::string title(std::size_t index, const std::vector<std::string>& names);

protected:
    void Start() override;
    void Update() override;

private:
    float shown_ = 0.0f;
};

}  // namespace stampede
