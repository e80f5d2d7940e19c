#include "gameplay/NavGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

constexpr float kUnreached = -1.0f;
constexpr float kDiagonal = 1.41421356f;

// The eight neighbours (dx, dy), in the order a search tries them.
constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

}  // namespace

NavGrid::NavGrid(const LevelObstacles& level, float cellSize, float radius)
    : cellSize_(cellSize),
      origin_(-level.halfSize),
      columns_(std::max(1, static_cast<int>(std::ceil(2.0f * level.halfSize.x / cellSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil(2.0f * level.halfSize.y / cellSize)))) {
    const auto cells = static_cast<std::size_t>(columns_ * rows_);
    free_.resize(cells);
    for (int cell = 0; cell < columns_ * rows_; ++cell) {
        free_[static_cast<std::size_t>(cell)] = level.blocked(centerOf(cell), radius) ? 0 : 1;
    }
    distance_.assign(cells, kUnreached);
    parent_.assign(cells, -1);
    // Which neighbours each free cell may step to, taken once: a diagonal
    // step needs both side cells free, so paths never clip a corner.
    steps_.assign(cells, 0);
    for (int cell = 0; cell < columns_ * rows_; ++cell) {
        if (free_[static_cast<std::size_t>(cell)] == 0) continue;
        const int column = cell % columns_;
        const int row = cell / columns_;
        const auto freeAt = [&](int c, int r) {
            return c >= 0 && r >= 0 && c < columns_ && r < rows_ &&
                   free_[static_cast<std::size_t>(r * columns_ + c)] != 0;
        };
        std::uint8_t mask = 0;
        for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
            const auto [dx, dy] = kNeighbours[k];
            const int c = column + dx;
            const int r = row + dy;
            if (!freeAt(c, r)) continue;
            if (dx != 0 && dy != 0 && (!freeAt(c, row) || !freeAt(column, r))) continue;
            mask = static_cast<std::uint8_t>(mask | (1u << k));
        }
        steps_[static_cast<std::size_t>(cell)] = mask;
    }
}

glm::vec2 NavGrid::centerOf(int cell) const {
    return origin_ +
           glm::vec2(static_cast<float>(cell % columns_) + 0.5f, static_cast<float>(cell / columns_) + 0.5f) *
               cellSize_;
}

int NavGrid::cellOf(glm::vec2 point) const {
    const glm::vec2 local = (point - origin_) / cellSize_;
    const int column = std::clamp(static_cast<int>(std::floor(local.x)), 0, columns_ - 1);
    const int row = std::clamp(static_cast<int>(std::floor(local.y)), 0, rows_ - 1);
    return row * columns_ + column;
}

int NavGrid::nearestFree(glm::vec2 point) const {
    const int start = cellOf(point);
    if (free_[static_cast<std::size_t>(start)] != 0) return start;
    // Rings of growing size around the cell; the first free one wins.
    const int column = start % columns_;
    const int row = start / columns_;
    for (int ring = 1; ring < std::max(columns_, rows_); ++ring) {
        int best = -1;
        float bestDistance = 0.0f;
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const int c = column + dx;
                const int r = row + dy;
                if (c < 0 || r < 0 || c >= columns_ || r >= rows_) continue;
                const int cell = r * columns_ + c;
                if (free_[static_cast<std::size_t>(cell)] == 0) continue;
                const float d = glm::length(centerOf(cell) - point);
                if (best < 0 || d < bestDistance) {
                    best = cell;
                    bestDistance = d;
                }
            }
        }
        if (best >= 0) return best;
    }
    return start;
}

template <class Settled>
void NavGrid::expand(glm::vec2 from, Settled settled) {
    std::fill(distance_.begin(), distance_.end(), kUnreached);
    std::fill(parent_.begin(), parent_.end(), -1);
    // A min-heap in a buffer kept from search to search.
    open_.clear();
    const auto push = [this](float distance, int cell) {
        open_.emplace_back(distance, cell);
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    };
    const int start = nearestFree(from);
    distance_[static_cast<std::size_t>(start)] = 0.0f;
    push(0.0f, start);
    // Each neighbour's place in the cell list and the length of the step there.
    std::array<int, kNeighbours.size()> offsets{};
    std::array<float, kNeighbours.size()> lengths{};
    for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
        const auto [dx, dy] = kNeighbours[k];
        offsets[k] = dy * columns_ + dx;
        lengths[k] = (dx != 0 && dy != 0 ? kDiagonal : 1.0f) * cellSize_;
    }
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const auto [d, cell] = open_.back();
        open_.pop_back();
        if (d > distance_[static_cast<std::size_t>(cell)]) continue;
        if (settled(cell, d)) break;
        const unsigned mask = steps_[static_cast<std::size_t>(cell)];
        for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
            if ((mask & (1u << k)) == 0) continue;
            const int next = cell + offsets[k];
            const float nd = d + lengths[k];
            float& known = distance_[static_cast<std::size_t>(next)];
            if (known >= 0.0f && known <= nd) continue;
            known = nd;
            parent_[static_cast<std::size_t>(next)] = cell;
            push(nd, next);
        }
    }
}

void NavGrid::search(glm::vec2 from, std::span<const glm::vec2> targets) {
    // Cells still to settle; the search stops once none is left.
    ++searches_;
    wanted_.resize(distance_.size(), 0);
    std::size_t unsettled = 0;
    for (const glm::vec2 target : targets) {
        auto& mark = wanted_[static_cast<std::size_t>(nearestFree(target))];
        if (mark != searches_) ++unsettled;
        mark = searches_;
    }
    expand(from, [&](int cell, float) {
        auto& mark = wanted_[static_cast<std::size_t>(cell)];
        if (mark != searches_) return false;
        mark = 0;
        return --unsettled == 0;
    });
}

int NavGrid::nearest(glm::vec2 from, std::span<const glm::vec2> targets, std::span<const float> headStarts) {
    ++searches_;
    wanted_.resize(distance_.size(), 0);
    firstTarget_.resize(distance_.size(), -1);
    nextTarget_.assign(targets.size(), -1);
    std::size_t unsettled = 0;
    float mostHeadStart = 0.0f;
    // Each wanted cell lists its targets in their order, so ties go to the first.
    for (std::size_t i = targets.size(); i-- > 0;) {
        const auto cell = static_cast<std::size_t>(nearestFree(targets[i]));
        if (wanted_[cell] != searches_) {
            wanted_[cell] = searches_;
            firstTarget_[cell] = -1;
            ++unsettled;
        }
        nextTarget_[i] = firstTarget_[cell];
        firstTarget_[cell] = static_cast<int>(i);
        mostHeadStart = std::max(mostHeadStart, headStarts[i]);
    }
    int best = -1;
    float bestScore = 0.0f;
    expand(from, [&](int cell, float d) {
        // Every target still unreached is at least this far: past the best
        // by more than any head start, none of them can beat it.
        if (best >= 0 && d - mostHeadStart > bestScore) return true;
        auto& mark = wanted_[static_cast<std::size_t>(cell)];
        if (mark != searches_) return false;
        mark = 0;
        for (int i = firstTarget_[static_cast<std::size_t>(cell)]; i >= 0;
             i = nextTarget_[static_cast<std::size_t>(i)]) {
            const float score = d - headStarts[static_cast<std::size_t>(i)];
            if (best < 0 || score < bestScore || (score == bestScore && i < best)) {
                best = i;
                bestScore = score;
            }
        }
        return --unsettled == 0;
    });
    return best;
}

float NavGrid::distanceTo(glm::vec2 to) const { return distance_[static_cast<std::size_t>(nearestFree(to))]; }

std::vector<glm::vec2> NavGrid::pathTo(glm::vec2 to) const {
    int cell = nearestFree(to);
    if (distance_[static_cast<std::size_t>(cell)] < 0.0f) return {};
    std::vector<glm::vec2> path;
    for (; cell >= 0; cell = parent_[static_cast<std::size_t>(cell)]) path.push_back(centerOf(cell));
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace stampede
