#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"

namespace stampede {

class SceneMngmtController;

// The splash scene's controller: loads the main menu after TimeToLoad seconds
// and asks for the app-open ad and the small banners at the fifth second.
// Both are delayed calls of this component, so a splash that leaves before
// the fifth second never asks for those ads.
class SplashLoadingController : public engine::SingleInstance<SplashLoadingController> {
public:
    // Seconds the splash stays before the main menu (set in the scene).
    int TimeToLoad = 0;
    static constexpr float kAdsAfterSeconds = 5.0f;

    void LoadScene();
    void Showme();

protected:
    void Start() override;

private:
    engine::Ref<SceneMngmtController> _sceneMngmtController;
};

}  // namespace stampede
