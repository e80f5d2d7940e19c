#include "engine/graphics/Sky.h"

#include <algorithm>
#include <vector>

#include "engine/Registry.h"

namespace engine::graphics {
namespace {

std::vector<Sky*>& enabledSkies() {
    static std::vector<Sky*> skies;
    return skies;
}

}  // namespace

void Sky::OnEnable() { enabledSkies().push_back(this); }
void Sky::OnDisable() { std::erase(enabledSkies(), this); }

Sky* Sky::main() { return enabledSkies().empty() ? nullptr : enabledSkies().front(); }

ENGINE_REGISTER_AS(Sky, "Sky") {}

}  // namespace engine::graphics
