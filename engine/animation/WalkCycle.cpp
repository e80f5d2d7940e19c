#include "engine/animation/WalkCycle.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine::animation {
namespace {

class WalkBinding final : public ClipBinding {
public:
    WalkBinding(const WalkCycle& clip, GameObject& root) : clip_(clip) {
        for (const WalkCycle::Swing& swing : clip.swings) {
            GameObject* part = root.find(swing.part);
            if (part == nullptr) {
                Debug::LogError("walk cycle on '" + root.path() + "': no part '" + swing.part + "' to swing");
                continue;
            }
            const float phase = glm::two_pi<float>() * swing.phase;
            parts_.push_back({&part->transform(), part->transform().localRotation, glm::normalize(swing.axis),
                              &swing, std::sin(phase), std::cos(phase)});
        }
        if (!clip.bobPart.empty()) {
            if (GameObject* part = root.find(clip.bobPart)) {
                bob_ = &part->transform();
                bobRest_ = bob_->localPosition;
            }
        }
    }

    void apply(float seconds) override {
        const float stride = clip_.stride > 0.0f ? clip_.stride : 1.0f;
        const float cycle = glm::two_pi<float>() * seconds / stride;
        // One sine and cosine of the cycle serve every part: each part's
        // wave is the cycle shifted by its phase, whose sine and cosine were
        // taken when bound. A person's pose then costs one sine and cosine
        // per swinging part, for the turn itself.
        const float sinCycle = std::sin(cycle);
        const float cosCycle = std::cos(cycle);
        for (const Part& part : parts_) {
            float wave = sinCycle * part.cosPhase + cosCycle * part.sinPhase;
            if (part.swing->onlyForward) wave = std::max(0.0f, wave);
            const float halfTurn = 0.5f * glm::radians(part.swing->offset + part.swing->amplitude * wave);
            const glm::vec3 axis = part.axis * std::sin(halfTurn);
            part.transform->localRotation = part.rest * glm::quat(std::cos(halfTurn), axis.x, axis.y, axis.z);
        }
        if (bob_ != nullptr) {
            bob_->localPosition = bobRest_ + glm::vec3(0.0f, clip_.bobHeight * std::abs(sinCycle), 0.0f);
        }
    }

private:
    struct Part {
        Transform* transform;
        glm::quat rest;
        glm::vec3 axis;
        const WalkCycle::Swing* swing;
        float sinPhase;
        float cosPhase;
    };
    const WalkCycle& clip_;
    std::vector<Part> parts_;
    Transform* bob_ = nullptr;
    glm::vec3 bobRest_{0.0f};
};

}  // namespace

std::unique_ptr<ClipBinding> WalkCycle::bind(GameObject& root) const {
    return std::make_unique<WalkBinding>(*this, root);
}

}  // namespace engine::animation
