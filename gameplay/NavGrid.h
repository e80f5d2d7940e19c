#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <utility>
#include <vector>

namespace stampede {

class LevelObstacles;

// A walkable-cell grid over a level for a body of a given radius, with
// shortest paths from one cell to all others (8 neighbours, no corner
// cutting). Laid once per level; each search reuses the grid's buffers.
class NavGrid {
public:
    NavGrid(const LevelObstacles& level, float cellSize, float radius);

    // Shortest path distances from the free cell nearest to `from`, to every
    // cell, or, when `targets` are given, until each of them is settled (the
    // answers for them are the same; other cells may be left unreached).
    void search(glm::vec2 from, std::span<const glm::vec2> targets = {});
    // Path length from the last search's origin, or a negative number when
    // `to` cannot be reached.
    float distanceTo(glm::vec2 to) const;
    // The cell centres from the origin to `to`, origin first; empty when unreachable.
    std::vector<glm::vec2> pathTo(glm::vec2 to) const;

private:
    int cellOf(glm::vec2 point) const;
    int nearestFree(glm::vec2 point) const;
    glm::vec2 centerOf(int cell) const;

    float cellSize_;
    glm::vec2 origin_;
    int columns_;
    int rows_;
    std::vector<std::uint8_t> free_;
    std::vector<std::uint8_t> steps_;  // by cell: one bit per neighbour it may step to
    std::vector<float> distance_;
    std::vector<int> parent_;
    std::vector<std::pair<float, int>> open_;  // the search's heap of (distance, cell)
    std::vector<std::uint32_t> wanted_;        // by cell: the search that wants it settled
    std::uint32_t searches_ = 0;
};

}  // namespace stampede
