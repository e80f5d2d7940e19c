#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace engine::animation {

// Plays one named state at a time, each state a clip, on its object and the
// parts below it. The first state added plays from the start. Disabled, it
// leaves the parts where the last frame put them.
class Animator final : public Behaviour {
public:
    float speed = 1.0f;

    void addState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    // Starts `state` from its beginning; an unknown state is an error line
    // and the current one goes on.
    void Play(std::string state);
    const std::string& currentState() const;
    // A clip that does not loop has reached its end.
    bool isFinished() const;

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::unique_ptr<ClipBinding> binding;
    };
    State* current();
    void pose();

    std::vector<State> states_;
    std::size_t current_ = 0;
    float time_ = 0.0f;
};

}  // namespace engine::animation
