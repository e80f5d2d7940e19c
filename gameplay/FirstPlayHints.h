#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// Short hints the first time a player needs them, each gone once done:
// on the first level, how to steer (until the bull has moved), then to
// knock everyone down (until the first one falls); on the first level with
// a runner, to stop the red runner (until one is knocked down). What was
// learnt is kept in the save, so the hints come once.
class FirstPlayHints : public engine::Behaviour {
public:
    static constexpr const char* kSteerText = "Steer with W A S D, or drag on the screen";
    static constexpr const char* kKnockText = "Knock everyone down! A yellow marker means still standing";
    static constexpr const char* kRunnerText = "Stop the red runner before the exit!";
    // The save's record of what was learnt.
    static constexpr const char* kBasicsKey = "hintBasicsSeen";
    static constexpr const char* kRunnerKey = "hintRunnerSeen";

    engine::Ref<engine::Text> Label;
    engine::Ref<engine::GameObject> Bull;

    enum class Step { None, Steer, Knock, Runner };
    Step step() const { return step_; }

protected:
    void Start() override;
    void Update() override;

private:
    void show(Step step);
    void next();
    bool anyoneDown(bool runnersOnly) const;
    bool levelHasRunner() const;

    Step step_ = Step::None;
    bool firstLevel_ = false;
    float travelled_ = 0.0f;
    float turned_ = 0.0f;
    glm::vec3 lastPosition_{0.0f};
    float lastYaw_ = 0.0f;
};

}  // namespace stampede
