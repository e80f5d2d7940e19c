#include "engine/graphics/Light.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine::graphics {
namespace {

std::vector<Light*>& enabledLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

void Light::OnEnable() { enabledLights().push_back(this); }
void Light::OnDisable() { std::erase(enabledLights(), this); }

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() { return enabledLights().empty() ? nullptr : enabledLights().front(); }

ENGINE_REGISTER_AS(Light, "Light") { cls.field("intensity", &Light::intensity); }

}  // namespace engine::graphics
