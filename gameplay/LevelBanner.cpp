#include "gameplay/LevelBanner.h"

#include <algorithm>

#include "core/ApplicationController.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/LevelChoice.h"

namespace stampede {

std::string LevelBanner::title(std::size_t index, const std::vector<std::string>& names) {
    std::string text = "Level " + std::to_string(index + 1);
    if (index < names.size() && !names[index].empty()) text += ": " + names[index];
    return text;
}

void LevelBanner::Start() {
    if (!Label || names.empty()) return;
    Label->text = title(chosenLevelIndex(names.size(), ApplicationController::SelectedLevel), names);
    Label->color.a = 1.0f;
}

void LevelBanner::Update() {
    if (!Label || Label->text.empty()) return;
    shown_ += engine::Time::deltaTime();
    Label->color.a = std::clamp((kShownSeconds + kFadeSeconds - shown_) / kFadeSeconds, 0.0f, 1.0f);
    if (shown_ >= kShownSeconds + kFadeSeconds) Label->text.clear();
}

ENGINE_REGISTER_AS(LevelBanner, "LevelBanner") {
    cls.base<engine::Behaviour>().field("Label", &LevelBanner::Label);
}

}  // namespace stampede
