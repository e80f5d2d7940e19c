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
    // Searches from the free cell nearest to `from` only as far as it takes
    // to know the nearest target once each has its head start taken off its
    // distance: the index of the first such target, or -1 when the grid
    // reaches none. Its distance and path are then exact; targets left
    // unreached would all have come out farther.
    int nearest(glm::vec2 from, std::span<const glm::vec2> targets, std::span<const float> headStarts);
    // Path length from the last search's origin, or a negative number when
    // `to` cannot be reached.
    float distanceTo(glm::vec2 to) const;
    // The cell centres from the origin to `to`, origin first; empty when unreachable.
    std::vector<glm::vec2> pathTo(glm::vec2 to) const;

private:
    int cellOf(glm::vec2 point) const;
    int nearestFree(glm::vec2 point) const;
    glm::vec2 centerOf(int cell) const;
    // Dijkstra from the free cell nearest to `from`; `settled(cell, distance)`
    // is told of each cell as its distance becomes final and says whether to stop.
    template <class Settled>
    void expand(glm::vec2 from, Settled settled);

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
    std::vector<int> firstTarget_;             // by wanted cell: the first target in it
    std::vector<int> nextTarget_;              // by target: the next target in its cell, or -1
    std::uint32_t searches_ = 0;
};

}  // namespace stampede
