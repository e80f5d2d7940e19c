#include "engine/graphics/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine::graphics {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

void Camera::OnEnable() { enabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : enabledCameras()) {
        if (best == nullptr || camera->depth > best->depth) best = camera;
    }
    return best;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    glm::mat4 projection = glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
    // Clip x and y gain a share of w (which is -z in view space): the shift in
    // normalised device coordinates, where the screen is 2 wide.
    projection[2][0] = -2.0f * lensShift.x;
    projection[2][1] = -2.0f * lensShift.y;
    return projection;
}

ENGINE_REGISTER_AS(Camera, "Camera") {
    cls.field("fieldOfView", &Camera::fieldOfView);
    cls.field("depth", &Camera::depth);
}

}  // namespace engine::graphics
