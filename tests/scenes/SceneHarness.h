#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/TraceListener.h"
#include "support/EngineFixture.h"

namespace stampede::test {

// Every scene built, in order.
class SceneLoads : public engine::TraceListener {
public:
    void sceneLoaded(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// The game's real scenes on a fresh engine, for tests that play through them.
class GameSceneTest : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application start: the splash scene with the scene loader and the ad manager.
    void startAtSplash();
    // The gameplay scene as the first scene, with a scene loader but no ad
    // manager; its Starts have run on return.
    void startInGameplayWithoutAds();
    // From the splash straight into the gameplay scene (ad manager present);
    // its Starts have run on return.
    void startInGameplayWithAds();

    // The object at `path` in the loaded scenes; fails the test when missing.
    engine::GameObject& object(const std::string& path);
    // Presses the button at `path` as a player would; the refusal reason, if any.
    std::string press(const std::string& path);
    bool canvasShown(const std::string& path);
    std::string text(const std::string& path);
    std::string activeScene();

    SceneLoads loads;
    bool closeAdsAtOnce = true;

private:
    engine::Subscription tracingLoads_;
};

}  // namespace stampede::test
