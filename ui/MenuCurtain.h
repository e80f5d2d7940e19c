#pragma once

#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace stampede {

class MainMenuController;

// The ad requests a menu controller makes while its curtain shows.
using CurtainAdCalls = void (*)();

// The loading curtain over the menu: shown for 1 second, then the owner's ad
// calls, then 4 more seconds, then the medium rectangle banner and the
// curtain are hidden. Every ad call is skipped when there is no ad manager.
// Several may run at once; each hides the curtain at its own end.
engine::Coroutine curtainSequence(engine::Ref<MainMenuController> menu, CurtainAdCalls adCalls);

// The owners' step-2 calls.
void askForLargeBanner();
void askForLargeBannerAndInterstitial();

}  // namespace stampede
