#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// Counts the people left in the level (the direct children of its object)
// every 5 seconds, shows the number, and declares the win at the first tick
// that finds nobody left.
class EnemyCounter : public engine::Behaviour {
public:
    static constexpr float kCountInterval = 5.0f;

    engine::Ref<engine::Text> EnemyRemaining;
    // A check found nobody; the next count step declares the win.
    bool EnemyDefeated = false;
    std::int32_t me = 0;

    // Whether the win has been declared; nothing is counted afterwards.
    bool finished() const { return finished_; }

protected:
    void Start() override;

private:
    engine::Coroutine Count();
    std::int32_t peopleLeft() const;

    bool finished_ = false;
};

}  // namespace stampede
