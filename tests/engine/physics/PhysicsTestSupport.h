#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace stampede::test {

enum class BodyType { Static, Kinematic, Dynamic };

inline const char* nameOf(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return "static";
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Dynamic:
            return "dynamic";
    }
    return "?";
}

// Counts the trigger contacts its object hears, with the other object's name.
class TriggerRecorder : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void OnTriggerEnter(engine::physics::Collider& other) override {
        heard.push_back(other.gameObject().name());
    }
};

// A sphere of radius 0.5 at `at`; dynamic bodies float (no gravity) so a
// pair stays where it was put.
inline engine::GameObject& makeBall(const std::string& name, const glm::vec3& at, BodyType type,
                                    bool trigger) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().localPosition = at;
    object.AddComponent<TriggerRecorder>();
    object.AddComponent<engine::physics::SphereCollider>().setIsTrigger(trigger);
    if (type != BodyType::Static) {
        auto& body = object.AddComponent<engine::physics::Rigidbody>();
        body.setIsKinematic(type == BodyType::Kinematic);
        body.setUseGravity(false);
    }
    return object;
}

inline std::vector<std::string> heardBy(const engine::GameObject& object) {
    return object.GetComponent<TriggerRecorder>()->heard;
}

}  // namespace stampede::test
