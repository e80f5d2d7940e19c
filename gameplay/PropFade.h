#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

class LevelObstacles;

// Fades the blocks of the played level (houses, walls, trees, stalls) that
// stand between the camera it sits on and the bull, so none of them hides
// the bull: each eases down to `fadedOpacity` within `fadeSeconds` and back
// once the bull is clear of it. It sits after the chase camera on the
// camera's object, so it sees where the camera has just moved.
class PropFade : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Bull;
    float fadedOpacity = 0.3f;
    float fadeSeconds = 0.3f;
    // A block that comes within this of the bull on screen (in metres at
    // the bull's distance) fades too, so it is see-through by the time it
    // would cover the bull.
    float clearance = 1.5f;
    // Lines of sight are also drawn from where the camera will be this many
    // seconds from now, at its present pace.
    float lookAhead = 0.3f;

    // How opaque block `index` of the played level is drawn now: 1 unless it fades.
    float opacityOf(std::size_t index) const;
    // How many blocks are drawn faded now.
    int fadedNow() const;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void show(std::size_t index);

    engine::Ref<LevelObstacles> level_;
    std::optional<glm::vec3> seenFrom_;
    // Per block: 0 solid, 1 fully faded, eased in between.
    std::vector<float> fade_;
    std::vector<bool> inTheWay_;
    std::vector<std::size_t> crossed_;
};

}  // namespace stampede
