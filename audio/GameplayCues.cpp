#include "audio/GameplayCues.h"

#include "audio/GameplaySoundController.h"
#include "engine/Registry.h"
#include "engine/ui/Canvas.h"
#include "gameplay/BullController.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"

namespace stampede {
namespace {

template <class Overlay>
bool shown() {
    const Overlay* overlay = Overlay::instance();
    return overlay != nullptr && overlay->containerGO && overlay->containerGO->enabled();
}

}  // namespace

void GameplayCues::Start() {
    if (GameplaySoundController* effects = GameplaySoundController::instance()) {
        for (const auto& source : {Charge, Win, Lose}) {
            if (source) effects->addEffectSource(*source);
        }
    }
}

void GameplayCues::Update() {
    if (Bull) {
        if (const auto* bull = Bull->GetComponent<BullController>(); bull != nullptr) {
            if (bull->charges() > charges_ && Charge) Charge->Play();
            charges_ = bull->charges();
        }
    }
    if (!wonHeard_ && shown<GameWinController>()) {
        wonHeard_ = true;
        if (Win) Win->Play();
    }
    if (!lostHeard_ && shown<GameOverController>()) {
        lostHeard_ = true;
        if (Lose) Lose->Play();
    }
}

ENGINE_REGISTER_AS(GameplayCues, "GameplayCues") {
    cls.base<engine::Behaviour>()
        .field("Bull", &GameplayCues::Bull)
        .field("Charge", &GameplayCues::Charge)
        .field("Win", &GameplayCues::Win)
        .field("Lose", &GameplayCues::Lose);
}

}  // namespace stampede
