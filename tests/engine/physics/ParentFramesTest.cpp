#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/ParentFrames.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::physics::ParentFrames;
using engine::physics::Pose;
using stampede::test::EngineFixture;

using ParentFramesTest = EngineFixture;

bool sameBits(const Transform& a, const Transform& b) {
    return std::memcmp(&a.localPosition, &b.localPosition, sizeof a.localPosition) == 0 &&
           std::memcmp(&a.localRotation, &b.localRotation, sizeof a.localRotation) == 0;
}

// Two copies of a rig (a root, a chain with side branches, scaled and turned), one
// placed through the frames and one by the transforms' own calls, in the
// order the physics write-back uses (parents first) and in a scrambled one
// where a parent or the root is placed after its children were: both must end with the
// same bits in every local pose.
TEST_F(ParentFramesTest, PlacesToTheSameBitsAsTheTransformsOwnCallsInAnyOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2.0f, 2.0f);
    const auto randomPose = [&] {
        return Pose{
            {spread(random), spread(random), spread(random)},
            glm::normalize(glm::quat(spread(random), spread(random), spread(random), spread(random)))};
    };
    std::vector<Transform*> framed, direct;
    for (auto* list : {&framed, &direct}) {
        GameObject* parent = &GameObject::Create("Root");
        parent->transform().localScale = {1.0f, 1.3f, 0.8f};
        list->push_back(&parent->transform());
        for (int i = 0; i < 8; ++i) {
            GameObject& part = GameObject::Create("Part", parent);
            GameObject& side = GameObject::Create("Side", parent);
            part.transform().localPosition = {0.1f * static_cast<float>(i), 0.4f, 0.0f};
            part.transform().localRotation = glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
            side.transform().localScale = glm::vec3(1.1f);
            list->push_back(&part.transform());
            list->push_back(&side.transform());
            parent = &part;
        }
    }
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                                  {16, 15, 4, 0, 3, 10, 1, 9, 2, 14, 13, 5, 7, 6, 8, 12, 11},
                                                  {3, 5, 3, 0, 4, 1, 6, 5, 2, 7, 7, 9, 0, 8, 11, 10, 13, 15}};
    ParentFrames frames;
    for (const auto& order : orders) {
        frames.begin();
        for (const int i : order) {
            const Pose pose = randomPose();
            frames.place(*framed[static_cast<std::size_t>(i)], pose);
            direct[static_cast<std::size_t>(i)]->setPosition(pose.position);
            direct[static_cast<std::size_t>(i)]->setRotation(pose.rotation);
            for (std::size_t k = 0; k < framed.size(); ++k)
                ASSERT_TRUE(sameBits(*framed[k], *direct[k])) << "part " << k << " after placing " << i;
        }
    }
}

}  // namespace
