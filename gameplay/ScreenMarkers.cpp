#include "gameplay/ScreenMarkers.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/RectLayout.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/InSight.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

constexpr glm::vec4 kRunnerRed{1.0f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 kStandingYellow{1.0f, 0.85f, 0.1f, 0.9f};
// Over the head, above the person's own marker.
constexpr float kHeadHeight = 3.0f;
// What the camera has to see of a person for its marker to show.
constexpr float kBodyHeight = 1.2f;
// Half a marker label and a little more, so a whole glyph stays in the free area.
constexpr glm::vec2 kLabelInset{55.0f, 55.0f};

struct Target {
    glm::vec3 head;
    bool runner;
    bool inSight;
};

}  // namespace

ScreenMarkers::EdgeArrow ScreenMarkers::edgeArrow(glm::vec2 anchor, const AnchorBox& box) {
    const glm::vec2 middle = (box.min + box.max) / 2.0f;
    const glm::vec2 reach = glm::max((box.max - box.min) / 2.0f, glm::vec2(1e-6f));
    const glm::vec2 from = anchor - middle;
    // How far out the point is, in units of the box's half-size on each axis:
    // the larger one names the edge the line leaves through.
    const glm::vec2 out = glm::abs(from) / reach;
    const float beyond = std::max({out.x, out.y, 1e-6f});
    const glm::vec2 at = middle + from / std::max(beyond, 1.0f);
    const char* glyph =
        out.x > out.y ? (from.x > 0.0f ? "\u25b6" : "\u25c0") : (from.y > 0.0f ? "\u25bc" : "\u25b2");
    return {at, glyph};
}

void ScreenMarkers::LateUpdate() {
    std::vector<Target> standing;
    const SightFromCamera sight;
    if (const engine::GameObject* level = MyGamePlay::playedLevel()) {
        if (const auto* people = level->GetComponentInChildren<EnemyCounter>()) {
            for (const auto& child : people->gameObject().children()) {
                const auto* reaction = child->GetComponent<HitReaction>();
                if (!child->activeInHierarchy() || (reaction != nullptr && reaction->isHit())) continue;
                const glm::vec3 feet = child->transform().position();
                const bool seen = sight.sees(feet + glm::vec3(0.0f, kBodyHeight, 0.0f));
                // docs/decisions.md, "A person's marker shows only while the person can be seen".
                if (reaction != nullptr && reaction->Arrow) {
                    if (auto* drawn = reaction->Arrow->GetComponent<engine::graphics::MeshRenderer>())
                        drawn->setEnabled(seen);
                }
                standing.push_back(
                    {feet + glm::vec3(0.0f, kHeadHeight, 0.0f), child->CompareTag("Man"), seen});
            }
        }
    }
    const bool fewLeft = static_cast<int>(standing.size()) <= kFewLeft;
    std::size_t used = 0;
    for (const Target& target : standing) {
        if (used >= Labels.size()) break;
        if (!target.runner && !fewLeft) continue;
        // A walker the camera sees carries its own marker.
        if (!target.runner && target.inSight) continue;
        engine::Text* label = Labels[used++].get();
        if (label == nullptr) continue;
        const AnchorBox box = hudSafeBox(label->gameObject(), kLabelInset);
        const auto anchor = sight.anchorOf(target.head);
        glm::vec2 place;
        if (anchor && AnchorBox{}.contains(*anchor)) {
            // On screen: over the head, kept off the banners.
            place = box.clamp(*anchor);
            label->text = "\u25bc";
        } else {
            // Behind the camera: the point's mirror shows which side it is on.
            const glm::vec2 seen = anchor ? *anchor : glm::vec2(0.5f, 1.5f);
            const EdgeArrow arrow = edgeArrow(seen, box);
            place = arrow.at;
            label->text = arrow.glyph;
        }
        label->color = target.runner ? kRunnerRed : kStandingYellow;
        label->fontSize = target.runner ? 64 : 44;
        if (auto* layout = label->GetComponent<engine::RectLayout>())
            layout->anchorMin = layout->anchorMax = place;
    }
    for (std::size_t i = used; i < Labels.size(); ++i) {
        if (Labels[i]) Labels[i]->text.clear();
    }
}

ENGINE_REGISTER_AS(ScreenMarkers, "ScreenMarkers") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
