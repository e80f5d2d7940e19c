#pragma once

#include <functional>
#include <string>

#include "ads/ADMobID.h"
#include "ads/AdSetup.h"
#include "ads/AdmobAdsManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "sdk/simulated/Simulation.h"
#include "support/EngineFixture.h"

namespace stampede::test {

// A fresh engine with the simulated networks and, on demand, an ad manager
// configured from the shipped assets in test mode (what the splash scene
// does). By default every unit but the app-open one fills after 0.5 s and
// both networks start after 0.5 s.
class AdsFixture : public EngineFixture {
protected:
    static constexpr double kAnswer = 0.5;  // the networks' default latency

    void SetUp() override {
        EngineFixture::SetUp();
        sdk::Networks::install(runtime());
        ids = *loadADMobID(adAssetDirectory() / kTestAdAsset).asset;
        // The start-up app-open ad would take the screen (and pause the game)
        // a second in: it stays unanswered unless a test scripts it.
        script(ids.appOpenId, sdk::UnitBehaviour::fill(1e9));
    }

    // Builds the splash-like scene holding the manager; `configure` runs
    // after the asset set-up, before the manager is created.
    AdmobAdsManager& createManager(std::function<void(AdmobAdsManager&)> configure = {}) {
        AdmobAdsManager* made = nullptr;
        loadScene("Splash", [&](engine::Scene&) {
            auto& object = engine::GameObject::Create("AdsManager");
            auto& manager = object.AddComponent<AdmobAdsManager>();
            ads::configureAdManager(manager);
            if (configure) configure(manager);
            made = &manager;
        });
        return *made;
    }

    // A manager that has started and heard from AdMob that it is ready (the
    // first interstitial request is out).
    AdmobAdsManager& startedManager(std::function<void(AdmobAdsManager&)> configure = {}) {
        AdmobAdsManager& manager = createManager(std::move(configure));
        advance(kAnswer + kFrame);
        return manager;
    }

    // Runs frames until `done` holds; false if `maxSeconds` pass first.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
        for (double waited = 0.0; waited <= maxSeconds; waited += kFrame) {
            if (done()) return true;
            step();
        }
        return done();
    }

    static void script(const std::string& unit, sdk::UnitBehaviour behaviour) {
        sdk::Networks::admob().setBehaviour(unit, behaviour);
    }
    static void scriptPelora(const std::string& unit, sdk::UnitBehaviour behaviour) {
        sdk::Networks::pelora().setBehaviour(unit, behaviour);
    }
    static int admobCalls(const std::string& operation, const std::string& unit) {
        return sdk::Networks::calls("admob", operation, unit);
    }
    static int peloraCalls(const std::string& operation, const std::string& unit) {
        return sdk::Networks::calls("pelora", operation, unit);
    }
    static void setOnline(bool online) {
        engine::Application::setInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }

    // The player leaves the game and comes back.
    void leaveAndReturn() {
        engine::Application::requestPause(true);
        step();
        engine::Application::requestPause(false);
        step();
    }

    // Which interstitial source is current, as one word.
    static std::string source() {
        std::string current;
        if (InterstitialWaterfall::highEcpm()) current += "High";
        if (InterstitialWaterfall::lowEcpm()) current += "Low";
        if (InterstitialWaterfall::pelora()) current += "Pelora";
        return current.empty() ? "none" : current;
    }

    ADMobID ids;  // the test asset, as the manager reads it
};

}  // namespace stampede::test
