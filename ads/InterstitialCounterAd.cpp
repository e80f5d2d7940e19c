#include "ads/InterstitialCounterAd.h"

#include <cmath>
#include <string>

#include "ads/AdsCall.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace stampede {

namespace {
// The count-down shows itself for the last seconds of a period only.
constexpr float kVisibleSeconds = 5.0f;
}  // namespace

void InterstitialCounterAd::Start() {
    tempSeconds_ = adGapSeconds;
    canvas_ = gameObject().GetComponent<engine::Canvas>();
    engine::Debug::Log("------------ Counter ad enabled");
}

void InterstitialCounterAd::Update() {
    if (!enableInterstitialTimerAd) return;
    tempSeconds_ -= engine::Time::deltaTime();
    // Truncated toward zero: 4.7 shows 4, -0.3 shows 0.
    if (engine::Text* label = counterText.get())
        label->text = std::to_string(static_cast<int>(std::trunc(tempSeconds_)));
    if (engine::Canvas* canvas = canvas_.get()) canvas->setEnabled(tempSeconds_ <= kVisibleSeconds);
    if (tempSeconds_ <= 0.0f) {
        tempSeconds_ = adGapSeconds;
        if (AdsCall* facade = AdsCall::instance()) facade->ShowAlternatePelora_AdmobInterstitial();
    }
}

void InterstitialCounterAd::EnableCounterAd() {}
void InterstitialCounterAd::DisableCounterAd() {}

ENGINE_REGISTER_AS(InterstitialCounterAd, "InterstitialCounterAd") {
    cls.base<engine::Behaviour>()
        .field("enableInterstitialTimerAd", &InterstitialCounterAd::enableInterstitialTimerAd)
        .field("counterText", &InterstitialCounterAd::counterText)
        .field("adGapSeconds", &InterstitialCounterAd::adGapSeconds)
        .property("tempSeconds", &InterstitialCounterAd::tempSeconds)
        .operation("EnableCounterAd", &InterstitialCounterAd::EnableCounterAd)
        .operation("DisableCounterAd", &InterstitialCounterAd::DisableCounterAd);
}

}  // namespace stampede
