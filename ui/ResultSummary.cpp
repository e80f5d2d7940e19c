#include "ui/ResultSummary.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/HitReaction.h"

namespace stampede {
namespace {

// The people of the played level: those still standing and all of them.
struct Crowd {
    std::int32_t standing = 0;
    std::int32_t present = 0;
};

Crowd crowd() {
    Crowd counted;
    const EnemyCounter* counter = engine::FindObjectOfType<EnemyCounter>();
    if (counter == nullptr) return counted;
    for (const auto& person : counter->gameObject().children()) {
        ++counted.present;
        const auto* reaction = person->GetComponent<HitReaction>();
        if (reaction == nullptr || !reaction->isHit()) ++counted.standing;
    }
    return counted;
}

}  // namespace

int ResultSummary::starsFor(float seconds) {
    if (seconds <= kThreeStarSeconds) return 3;
    if (seconds <= kTwoStarSeconds) return 2;
    return 1;
}

std::string ResultSummary::clock(float seconds) {
    const auto whole = static_cast<long>(std::floor(std::max(seconds, 0.0f)));
    const long secs = whole % 60;
    return std::to_string(whole / 60) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

void ResultSummary::Start() { startTime_ = engine::Time::time(); }

void ResultSummary::Update() {
    // Knocked-down people leave the level a few seconds later, so the crowd
    // is counted while it is whole: on the first frame it is there.
    if (people_ < 0) {
        const Crowd now = crowd();
        if (now.present > 0) people_ = now.present;
    }
    const engine::Canvas* canvas = overlay.get();
    if (canvas == nullptr || !canvas->enabled()) return;
    if (!shown_) show();
    const float t = std::clamp((engine::Time::time() - shownAt_) / kCountUpSeconds, 0.0f, 1.0f);
    if (engine::Text* coins = coinsText.get()) {
        const auto counted = static_cast<std::int32_t>(std::lround(static_cast<float>(levelCoins) * t));
        std::string shown(1, '+');
        shown += std::to_string(counted);
        coins->text = std::move(shown);
    }
}

void ResultSummary::show() {
    shown_ = true;
    shownAt_ = engine::Time::time();
    const float seconds = shownAt_ - startTime_;
    if (engine::Text* people = peopleText.get())
        people->text = std::to_string(std::max(people_, 0) - crowd().standing) + " down";
    if (engine::Text* time = timeText.get()) time->text = clock(seconds);
    const int earned = starsFor(seconds);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::Image* star = stars[i].get())
            star->color = static_cast<int>(i) < earned ? earnedStar : missedStar;
    }
}

ENGINE_REGISTER_AS(ResultSummary, "ResultSummary") {
    cls.base<engine::Behaviour>()
        .field("overlay", &ResultSummary::overlay)
        .field("levelCoins", &ResultSummary::levelCoins)
        .field("coinsText", &ResultSummary::coinsText)
        .field("peopleText", &ResultSummary::peopleText)
        .field("timeText", &ResultSummary::timeText);
}

}  // namespace stampede
