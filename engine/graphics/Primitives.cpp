#include "engine/graphics/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::graphics {
namespace {

std::uint32_t index(std::size_t i) { return static_cast<std::uint32_t>(i); }

void addVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
}

void addQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about +Y through the given profile (radius,
// height, normal in the radial plane), one ring per profile point. Rings
// of radius zero become single tips.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up)
    float v;
};

void revolve(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    std::vector<std::uint32_t> ringStart;
    for (const ProfilePoint& p : profile) {
        ringStart.push_back(index(mesh.vertices.size()));
        const int count = p.radius <= 0.0f ? 1 : segments + 1;
        for (int s = 0; s < count; ++s) {
            const float u = count == 1 ? 0.5f : static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            const glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
            addVertex(mesh, radial * p.radius + glm::vec3(0.0f, p.y, 0.0f),
                      glm::normalize(radial * p.normal.x + glm::vec3(0.0f, p.normal.y, 0.0f)), {u, p.v});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        const bool lowTip = profile[r].radius <= 0.0f;
        const bool highTip = profile[r + 1].radius <= 0.0f;
        const std::uint32_t low = ringStart[r];
        const std::uint32_t high = ringStart[r + 1];
        for (int s = 0; s < segments; ++s) {
            const auto k = static_cast<std::uint32_t>(s);
            if (lowTip && highTip) continue;
            if (lowTip) {
                mesh.indices.insert(mesh.indices.end(), {low, high + k + 1, high + k});
            } else if (highTip) {
                mesh.indices.insert(mesh.indices.end(), {low + k, low + k + 1, high});
            } else {
                addQuad(mesh, low + k, low + k + 1, high + k + 1, high + k);
            }
        }
    }
}

std::shared_ptr<Mesh> named(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    mesh->markChanged();
    return mesh;
}

// Quarter-circle rings of a cap between the equator and the pole.
int capRingsFor(Detail detail) { return std::max(2, segmentsFor(detail) / 4); }

}  // namespace

int segmentsFor(Detail detail) {
    switch (detail) {
        case Detail::Low:
            return 6;
        case Detail::Medium:
            return 12;
        case Detail::High:
            break;
    }
    return 24;
}

std::shared_ptr<Mesh> makeBox(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // One face per axis direction, with its own normals for flat shading.
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            const glm::vec3 u = axes[(a + 1) % 3] * sign;
            const glm::vec3 v = glm::cross(n, u);
            const auto base = index(mesh->vertices.size());
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& c : corners) {
                addVertex(*mesh, (n + u * c.x + v * c.y) * h, n, (c + 1.0f) * 0.5f);
            }
            addQuad(*mesh, base, base + 1, base + 2, base + 3);
        }
    }
    return named(mesh, "Box");
}

std::shared_ptr<Mesh> makeSphere(float radius, Detail detail) {
    auto mesh = std::make_shared<Mesh>();
    const int rings = capRingsFor(detail) * 2;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = glm::pi<float>() * (1.0f - t);  // from the bottom up
        const glm::vec2 n(std::sin(polar), std::cos(polar));
        profile.push_back({r == 0 || r == rings ? 0.0f : radius * n.x, radius * n.y, n, t});
    }
    revolve(*mesh, profile, segmentsFor(detail));
    return named(mesh, "Sphere");
}

std::shared_ptr<Mesh> makeCapsule(float radius, float height, Detail detail) {
    auto mesh = std::make_shared<Mesh>();
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int capRings = capRingsFor(detail);
    std::vector<ProfilePoint> profile;
    const float total = std::max(height, 2.0f * radius);
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
        const float angle = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        const glm::vec2 n(std::sin(angle), -std::cos(angle));
        const float y = -half + radius * n.y;
        profile.push_back({r == 0 ? 0.0f : radius * n.x, y, n, (y + total * 0.5f) / total});
    }
    for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
        const float angle = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        const glm::vec2 n(std::cos(angle), std::sin(angle));
        const float y = half + radius * n.y;
        profile.push_back({r == capRings ? 0.0f : radius * n.x, y, n, (y + total * 0.5f) / total});
    }
    revolve(*mesh, profile, segmentsFor(detail));
    return named(mesh, "Capsule");
}

std::shared_ptr<Mesh> makeCylinder(float radius, float height, Detail detail) {
    auto mesh = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    const int segments = segmentsFor(detail);
    // The caps get their own rings so the edges stay sharp.
    revolve(*mesh, {{0.0f, -h, {0, -1}, 0}, {radius, -h, {0, -1}, 0}}, segments);
    revolve(*mesh, {{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, segments);
    revolve(*mesh, {{radius, h, {0, 1}, 1}, {0.0f, h, {0, 1}, 1}}, segments);
    return named(mesh, "Cylinder");
}

std::shared_ptr<Mesh> makePlane(float width, float depth, int subdivisions) {
    auto mesh = std::make_shared<Mesh>();
    const int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const glm::vec2 t(static_cast<float>(x) / static_cast<float>(n),
                              static_cast<float>(z) / static_cast<float>(n));
            addVertex(*mesh, {(t.x - 0.5f) * width, 0.0f, (t.y - 0.5f) * depth}, {0, 1, 0}, t);
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            addQuad(*mesh, a, a + row, a + row + 1, a + 1);
        }
    }
    return named(mesh, "Plane");
}

}  // namespace engine::graphics
