#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace stampede {

// What a result overlay tells about the level when it appears: the coins it
// paid, counted up from nothing, the people knocked down, the time taken
// and, on a win, one to three stars by that time. It only reads the game:
// the overlay's buttons and the designed flow stay as they are.
class ResultSummary : public engine::Behaviour {
public:
    // Stars by time: three within the first, two within the second, else one.
    static constexpr float kThreeStarSeconds = 60.0f;
    static constexpr float kTwoStarSeconds = 120.0f;
    static constexpr float kCountUpSeconds = 1.2f;

    engine::Ref<engine::Canvas> overlay;
    // The coins the level pays when this overlay shows (0 on a loss).
    std::int32_t levelCoins = 0;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> peopleText;
    engine::Ref<engine::Text> timeText;
    // Left to right; empty on an overlay without stars.
    std::vector<engine::Ref<engine::Image>> stars;
    glm::vec4 earnedStar{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 missedStar{1.0f, 1.0f, 1.0f, 0.18f};

    static int starsFor(float seconds);
    // "m:ss".
    static std::string clock(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void show();

    float startTime_ = 0.0f;
    std::int32_t people_ = -1;  // in the level when it started, once known
    bool shown_ = false;
    float shownAt_ = 0.0f;
};

}  // namespace stampede
