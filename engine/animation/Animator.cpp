#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine::animation {
namespace {

const std::string kNoState;

}  // namespace

void Animator::addState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        Debug::LogError("Animator on '" + gameObject().path() + "': state '" + name + "' has no clip");
        return;
    }
    for (State& state : states_) {
        if (state.name == name) {
            state.clip = std::move(clip);
            state.binding.reset();
            return;
        }
    }
    states_.push_back({name, std::move(clip), nullptr});
}

void Animator::Play(std::string state) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state) {
            current_ = i;
            time_ = 0.0f;
            if (isActiveAndEnabled()) pose();
            return;
        }
    }
    Debug::LogError("Animator on '" + gameObject().path() + "': there is no state '" + state + "' to play");
}

const std::string& Animator::currentState() const {
    return current_ < states_.size() ? states_[current_].name : kNoState;
}

bool Animator::isFinished() const {
    if (current_ >= states_.size()) return true;
    const AnimationClip& clip = *states_[current_].clip;
    return !clip.loops() && time_ >= clip.length();
}

Animator::State* Animator::current() { return current_ < states_.size() ? &states_[current_] : nullptr; }

void Animator::pose() {
    State* state = current();
    if (state == nullptr) return;
    if (!state->binding) state->binding = state->clip->bind(gameObject());
    const float length = state->clip->length();
    float t = time_;
    if (length > 0.0f) t = state->clip->loops() ? std::fmod(time_, length) : std::min(time_, length);
    state->binding->apply(t);
}

void Animator::Update() {
    if (current() == nullptr) return;
    time_ += Time::deltaTime() * speed;
    pose();
}

ENGINE_REGISTER_AS(Animator, "Animator") {
    cls.operation("Play", &Animator::Play);
    cls.property("currentState", &Animator::currentState);
    cls.field("speed", &Animator::speed);
}

}  // namespace engine::animation
