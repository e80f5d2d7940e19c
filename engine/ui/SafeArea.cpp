#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

using Rect = RectLayout::Rect;

bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// How far a frame of `design` can be scaled to fit into `free` (never grown).
float fitScale(glm::vec2 design, const Rect& free) {
    return std::min({1.0f, free.width / std::max(design.x, 1.0f), free.height / std::max(design.y, 1.0f)});
}

// Every rectangle whose edges lie on the screen's or a zone's edges and that
// meets no zone is a candidate; the one a frame of `design` fits largest
// into wins, the larger area breaking ties. With the few zones a screen has
// this is a few hundred candidates.
Rect bestFreeRect(const Rect& screen, const std::vector<Rect>& zones, glm::vec2 design) {
    std::vector<float> xs{screen.x, screen.x + screen.width}, ys{screen.y, screen.y + screen.height};
    for (const Rect& zone : zones) {
        for (float x : {zone.x, zone.x + zone.width}) {
            if (x > screen.x && x < screen.x + screen.width) xs.push_back(x);
        }
        for (float y : {zone.y, zone.y + zone.height}) {
            if (y > screen.y && y < screen.y + screen.height) ys.push_back(y);
        }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    Rect best{screen.x, screen.y, 0.0f, 0.0f};
    float bestScale = -1.0f, bestArea = -1.0f;
    for (std::size_t x0 = 0; x0 < xs.size(); ++x0) {
        for (std::size_t x1 = x0 + 1; x1 < xs.size(); ++x1) {
            for (std::size_t y0 = 0; y0 < ys.size(); ++y0) {
                for (std::size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const Rect candidate{xs[x0], ys[y0], xs[x1] - xs[x0], ys[y1] - ys[y0]};
                    const bool clear = std::none_of(zones.begin(), zones.end(), [&](const Rect& zone) {
                        return overlaps(zone, candidate);
                    });
                    if (!clear) break;  // taller candidates from y0 meet the zone too
                    const float scale = fitScale(design, candidate);
                    const float area = candidate.width * candidate.height;
                    if (scale > bestScale || (scale == bestScale && area > bestArea)) {
                        best = candidate;
                        bestScale = scale;
                        bestArea = area;
                    }
                }
            }
        }
    }
    return best;
}

}  // namespace

Rect SafeArea::freeRectIn(const Rect& screen) const {
    std::vector<Rect> zones = keepOut ? keepOut(screen) : std::vector<Rect>{};
    for (Rect& zone : zones) {
        zone = {zone.x - margin, zone.y - margin, zone.width + 2 * margin, zone.height + 2 * margin};
    }
    if (!cache_.empty() && same(cache_.front().screen, screen) &&
        cache_.front().zones.size() == zones.size() &&
        std::equal(zones.begin(), zones.end(), cache_.front().zones.begin(), same)) {
        return cache_.front().free;
    }
    const Rect free = bestFreeRect(screen, zones, designSize);
    cache_.assign(1, Cached{screen, std::move(zones), free});
    return free;
}

RectLayout::Placement SafeArea::frameIn(const Rect& screen) const {
    const Rect free = freeRectIn(screen);
    const float scale = fitScale(designSize, free);
    const float width = designSize.x * scale, height = designSize.y * scale;
    return {{free.x + (free.width - width) * alignment.x, free.y + (free.height - height) * alignment.y,
             width, height},
            scale};
}

}  // namespace engine
