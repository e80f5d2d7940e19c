#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/ViewVolume.h"

namespace stampede::test {
namespace {

using engine::graphics::ViewVolume;

struct SphereCase {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool mayShow;
};

// A camera at the origin looking down -z, 90 degrees wide, seeing from 1 to 100 m.
TEST(ViewVolume, APerspectiveViewLeavesOutOnlySpheresWhollyOutsideOneSide) {
    const ViewVolume view(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    const SphereCase cases[] = {
        {"straight ahead", {0, 0, -50}, 1, true},
        {"behind the camera", {0, 0, 5}, 1, false},
        {"at the camera, reaching past the near plane", {0, 0, -0.5f}, 1, true},
        {"beyond the far plane", {0, 0, -102}, 1, false},
        {"across the far plane", {0, 0, -100.5f}, 1, true},
        {"off to the right", {30, 0, -10}, 1, false},
        {"just overlapping the right side", {10.5f, 0, -10}, 1, true},
        {"above", {0, 30, -10}, 5, false},
        {"below, touching", {0, -11, -10}, 1, true},
    };
    for (const SphereCase& c : cases) EXPECT_EQ(view.mayShow(c.centre, c.radius), c.mayShow) << c.what;
}

// The sun's box of the shadow map, seen from above: 20 m square, 10 m deep.
TEST(ViewVolume, AnOrthographicBoxLeavesOutWhatLiesBesideOrBeyondIt) {
    const glm::mat4 sun = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 10.0f) *
                          glm::lookAt(glm::vec3(0, 20, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    const ViewVolume box(sun);
    const SphereCase cases[] = {
        {"inside", {0, 15, 0}, 1, true},
        {"beside it", {13, 15, 0}, 2, false},
        {"overlapping its side", {11, 15, 0}, 2, true},
        {"below its far side", {0, 8, 0}, 1, false},
        {"above its near side", {0, 22, 0}, 1, false},
    };
    for (const SphereCase& c : cases) EXPECT_EQ(box.mayShow(c.centre, c.radius), c.mayShow) << c.what;
}

}  // namespace
}  // namespace stampede::test
