#include "gameplay/ScreenMarkers.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/ui/RectLayout.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"
#include "gameplay/HudProjection.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {
namespace {

constexpr glm::vec4 kRunnerRed{1.0f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 kStandingYellow{1.0f, 0.85f, 0.1f, 0.9f};
// Over the head, above the person's own marker.
constexpr float kHeadHeight = 3.0f;
constexpr float kEdgeMargin = 0.04f;

}  // namespace

ScreenMarkers::EdgeArrow ScreenMarkers::edgeArrow(float anchorX, float anchorY) {
    const glm::vec2 from{anchorX - 0.5f, anchorY - 0.5f};
    // Along the line from the centre, stopped at the edge.
    const float reach = 0.5f - kEdgeMargin;
    const float scale = reach / std::max({std::abs(from.x), std::abs(from.y), 1e-6f});
    const glm::vec2 at = glm::vec2(0.5f) + from * std::min(scale, 1.0f);
    const char* glyph = std::abs(from.x) > std::abs(from.y) ? (from.x > 0.0f ? "\u25b6" : "\u25c0")
                                                            : (from.y > 0.0f ? "\u25bc" : "\u25b2");
    return {at.x, at.y, glyph};
}

void ScreenMarkers::LateUpdate() {
    struct Target {
        glm::vec3 head;
        bool runner;
    };
    std::vector<Target> standing;
    if (const engine::GameObject* level = MyGamePlay::playedLevel()) {
        if (const auto* people = level->GetComponentInChildren<EnemyCounter>()) {
            for (const auto& child : people->gameObject().children()) {
                const auto* reaction = child->GetComponent<HitReaction>();
                if (!child->activeInHierarchy() || (reaction != nullptr && reaction->isHit())) continue;
                standing.push_back({child->transform().position() + glm::vec3(0.0f, kHeadHeight, 0.0f),
                                    child->CompareTag("Man")});
            }
        }
    }
    const bool fewLeft = static_cast<int>(standing.size()) <= kFewLeft;
    std::size_t used = 0;
    for (const Target& target : standing) {
        if (used >= Labels.size()) break;
        if (!target.runner && !fewLeft) continue;
        const auto anchor = hudAnchorOf(target.head);
        const bool onScreen =
            anchor && anchor->x >= 0.0f && anchor->x <= 1.0f && anchor->y >= 0.0f && anchor->y <= 1.0f;
        // On screen, a standing walker's own marker is enough.
        if (onScreen && !target.runner) continue;
        engine::Text* label = Labels[used++].get();
        if (label == nullptr) continue;
        glm::vec2 place;
        if (onScreen) {
            place = *anchor;
            label->text = "\u25bc";
        } else {
            // Behind the camera: the point's mirror shows which side it is on.
            const glm::vec2 seen = anchor ? *anchor : glm::vec2(0.5f, 1.5f);
            const EdgeArrow arrow = edgeArrow(seen.x, seen.y);
            place = {arrow.x, arrow.y};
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
