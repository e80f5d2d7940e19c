#include "gameplay/FollowsBody.h"

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/graphics/MeshRenderer.h"
#include "gameplay/InSight.h"

namespace stampede {
namespace {

// What the camera has to see of the body: a little above where it lies.
constexpr float kBodyAbove = 0.3f;

void showRenderers(engine::GameObject& object, bool shown) {
    if (auto* drawn = object.GetComponent<engine::graphics::MeshRenderer>()) drawn->setEnabled(shown);
    for (const auto& child : object.children()) showRenderers(*child, shown);
}

}  // namespace

void FollowsBody::Start() { height_ = transform().position().y; }

void FollowsBody::LateUpdate() {
    glm::vec3 at = transform().position();
    if (Body) {
        const glm::vec3 body = Body->transform().position();
        at = {body.x, height_, body.z};
        transform().setPosition(at);
    }
    // docs/decisions.md, "A person's marker shows only while the person can be seen".
    const glm::vec3 seen = Body ? Body->transform().position() + glm::vec3(0.0f, kBodyAbove, 0.0f) : at;
    showRenderers(gameObject(), SightFromCamera().sees(seen));
}

ENGINE_REGISTER_AS(FollowsBody, "FollowsBody") {
    cls.base<engine::Behaviour>().field("Body", &FollowsBody::Body);
}

}  // namespace stampede
