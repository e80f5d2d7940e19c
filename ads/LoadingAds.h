#pragma once

#include "ads/Handler.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace stampede {

// The loading curtain raised by Handler::ShowInt: 0.2 s after the curtain
// object is enabled it asks its handler for an interstitial, 0.1 s later it
// runs the follow-up and closes, at once when IsTimeScaled is set, otherwise
// 0.1 s later still. It waits for no ad callback.
class LoadingAds : public engine::Behaviour {
public:
    engine::Ref<Handler> handler;
    bool IsTimeScaled = false;
    // The follow-up of the last ShowInt; a curtain raised any other way runs
    // that one again (or none).
    static inline Handler::AfterLoading Notify;

    void ShowInt();
    void ShowNextScreen();
    void DisableLoading();

protected:
    void OnEnable() override;
};

}  // namespace stampede
