#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/graphics/Mesh.h"

namespace engine::graphics {

// How finely round shapes are cut. Low keeps a crowd of 200 people with
// eleven limbs each within a software renderer's budget (a capsule limb is
// 48 triangles); High is for the few large objects near the camera.
enum class Detail { Low, Medium, High };

// Segments around a round shape at a detail level.
int segmentsFor(Detail detail);

// Every shape is centred on the origin; round shapes stand along +Y.
std::shared_ptr<Mesh> makeBox(const glm::vec3& size);
std::shared_ptr<Mesh> makeSphere(float radius, Detail detail);
// `height` is end to end, at least twice the radius.
std::shared_ptr<Mesh> makeCapsule(float radius, float height, Detail detail);
std::shared_ptr<Mesh> makeCylinder(float radius, float height, Detail detail);
// Lies in the XZ plane facing +Y, cut into `subdivisions` squares a side.
std::shared_ptr<Mesh> makePlane(float width, float depth, int subdivisions = 1);

}  // namespace engine::graphics
