#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace stampede::levels {

// What a solid block of a level looks like; the collision is the same box.
enum class BlockKind { Building, Wall, Fence, Barn, HayBale, Stall, Crate, Container, Tree, Bench, Stand };

struct Block {
    glm::vec2 center{0.0f};  // on the ground: x and z
    glm::vec2 half{1.0f};
    float height = 3.0f;
    BlockKind kind = BlockKind::Building;
};

// Decor that turns on its own (Rotateobject).
enum class SpinnerKind { Windmill, Fountain, Sign, Carousel, Fan };

struct Spinner {
    glm::vec2 position{0.0f};
    float speed = 45.0f;  // degrees per second
    SpinnerKind kind = SpinnerKind::Sign;
};

// A group of people walking a closed loop one behind the other, `spacing`
// metres apart (spread evenly over the loop when it is too short for that).
struct Walk {
    std::vector<glm::vec2> loop;
    int people = 1;
    float speed = 1.4f;  // metres per second
    float spacing = 1.8f;
};

// A volume that flings the people who walk into it (RagDollController).
struct PushVolume {
    glm::vec2 center{0.0f};
    glm::vec2 half{2.0f};
};

// One level's layout, in the level object's frame, ground at y = 0.
struct LevelPlan {
    std::string name;
    std::string theme;
    glm::vec2 halfSize{30.0f};  // the ground is [-halfSize, halfSize]
    glm::vec4 groundColor{0.4f, 0.6f, 0.3f, 1.0f};
    glm::vec2 start{0.0f};
    float startYaw = 0.0f;  // degrees; 0 faces +z
    std::vector<Block> blocks;
    std::vector<Spinner> spinners;
    std::vector<Walk> walks;
    // Runners start here and run for the gate.
    std::vector<glm::vec2> runners;
    float runnerSpeed = 1.8f;
    std::optional<glm::vec2> gate;
    std::vector<PushVolume> pushVolumes;

    int peopleCount() const;
};

// Where along its loop (in metres from the first corner) person `index` of
// `walk` starts.
float startDistance(const Walk& walk, int index);

}  // namespace stampede::levels
