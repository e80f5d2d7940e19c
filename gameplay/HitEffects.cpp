#include "gameplay/HitEffects.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/RectLayout.h"
#include "gameplay/BullController.h"
#include "gameplay/ChaseCamera.h"
#include "gameplay/HudProjection.h"

namespace stampede {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kPopSeconds = 0.9f;
constexpr float kPopRise = 1.5f;  // metres over its life
constexpr float kComboSeconds = 1.2f;

}  // namespace

HitEffects* HitEffects::instance() { return engine::FindObjectOfType<HitEffects>(); }

void HitEffects::personHit(engine::GameObject& person, int standingAfter) {
    float speed = 0.0f;
    glm::vec3 heading{0.0f, 0.0f, 1.0f};
    if (Bull) {
        if (const auto* bull = Bull->GetComponent<BullController>()) speed = std::abs(bull->speed());
        heading = Bull->transform().forward();
        heading.y = 0.0f;
        // A moment of hit-stop: the bull stops dead, then runs on.
        Bull->setHeld(true);
        hitStopLeft_ = kHitStopSeconds;
    }
    const glm::vec3 feet = person.transform().position();
    const float impact = std::clamp(speed / 13.0f, 0.2f, 1.5f);
    if (Dust)
        Dust->Emit(8 + static_cast<int>(10.0f * impact), feet + kUp * 0.3f, kUp + heading * 0.6f,
                   2.0f + 3.0f * impact, 0.9f);
    if (Stars) Stars->Emit(5, feet + kUp * 1.9f, kUp, 2.5f, 0.7f);
    if (auto* camera = engine::FindObjectOfType<ChaseCamera>()) camera->shake(0.12f + 0.35f * impact);

    const float now = engine::Time::unscaledTime();
    combo_ = now - lastHit_ <= kComboWindow ? combo_ + 1 : 1;
    lastHit_ = now;
    if (combo_ >= 2 && Combo) {
        Combo->text = "\u00d7" + std::to_string(combo_) + "!";
        comboShown_ = kComboSeconds;
    }
    showPop(feet + kUp * 2.2f);

    if (standingAfter == 0 && GameController::gameStatus() == GameStatus::INGAME) {
        // docs/decisions.md, "The level's last knock-down plays in slow motion".
        // The last one down: a second of slow motion to watch it fly.
        engine::Time::setTimeScale(kSlowMotionScale);
        slowLeft_ = kSlowMotionSeconds;
    }
}

void HitEffects::showPop(const glm::vec3& at) {
    if (Pops.empty()) return;
    popStates_.resize(Pops.size());
    const std::size_t slot = nextPop_++ % Pops.size();
    popStates_[slot] = {at, 0.0f};
    if (Pops[slot]) Pops[slot]->text = "+1";
}

void HitEffects::placePops() {
    for (std::size_t i = 0; i < popStates_.size() && i < Pops.size(); ++i) {
        engine::Text* label = Pops[i].get();
        if (label == nullptr) continue;
        PopState& pop = popStates_[i];
        const bool live = pop.age >= 0.0f && pop.age < kPopSeconds;
        const auto anchor =
            live ? hudAnchorOf(pop.at + kUp * (kPopRise * pop.age / kPopSeconds)) : std::nullopt;
        // A pop over someone off screen shows nowhere; one under a banner
        // or at the edge moves in until the whole of it can be read.
        if (!anchor || !AnchorBox{}.contains(*anchor)) {
            label->color.a = 0.0f;
            continue;
        }
        if (auto* layout = label->GetComponent<engine::RectLayout>())
            layout->anchorMin = layout->anchorMax =
                hudSafeBox(label->gameObject(), layout->size / 2.0f).clamp(*anchor);
        label->color.a = 1.0f - pop.age / kPopSeconds;
    }
}

void HitEffects::Update() {
    // A pause freezes the effects where they are and never runs slowed down.
    if (GameController::gameStatus() == GameStatus::PAUSED) {
        if (slowLeft_ > 0.0f) endSlowMotion();
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    if (hitStopLeft_ > 0.0f) {
        hitStopLeft_ -= dt;
        if (hitStopLeft_ <= 0.0f && Bull) Bull->setHeld(false);
    }
    if (slowLeft_ > 0.0f) {
        slowLeft_ -= dt;
        if (slowLeft_ <= 0.0f || GameController::gameStatus() != GameStatus::INGAME) endSlowMotion();
    }
    for (PopState& pop : popStates_) {
        if (pop.age >= 0.0f) pop.age += dt;
    }
    placePops();
    if (Combo) {
        comboShown_ = std::max(0.0f, comboShown_ - dt);
        Combo->color.a = std::min(1.0f, comboShown_ * 3.0f);
    }
}

void HitEffects::endSlowMotion() {
    slowLeft_ = 0.0f;
    engine::Time::setTimeScale(1.0f);
}

void HitEffects::OnDisable() {
    // Leaving the level mid-effect leaves the game's time and the bull as they were.
    if (slowLeft_ > 0.0f) endSlowMotion();
    if (hitStopLeft_ > 0.0f && Bull) Bull->setHeld(false);
    hitStopLeft_ = 0.0f;
}

ENGINE_REGISTER_AS(HitEffects, "HitEffects") {
    cls.base<engine::Behaviour>()
        .field("Bull", &HitEffects::Bull)
        .field("Combo", &HitEffects::Combo)
        .property("combo", &HitEffects::combo)
        .property("slowMotion", &HitEffects::slowMotion);
}

}  // namespace stampede
