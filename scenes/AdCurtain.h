#pragma once

#include "engine/GameObject.h"

namespace stampede {

// The ad curtain of a scene: a full-screen overlay that blocks input, inactive
// until Handler::ShowInt raises it over an interstitial. Place one in any
// scene whose screens raise it (one call in the scene builder); it becomes the
// ad manager's curtain (Handler::Loading) and asks that manager for the
// interstitial. Its object is "AdCurtain", with a LoadingAds on it.
engine::GameObject& buildAdCurtain();

}  // namespace stampede
