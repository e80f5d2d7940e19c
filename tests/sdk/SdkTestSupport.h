#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "sdk/Admob.h"
#include "sdk/Pelora.h"
#include "sdk/simulated/Simulation.h"
#include "support/EngineFixture.h"

namespace stampede::sdk::test {

// Collects what a loaded ad reports, in order, as short words.
struct AdEvents {
    std::vector<std::string> seen;

    void attach(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened += [this] { seen.push_back("opened"); };
        ad.OnAdFullScreenContentClosed += [this] { seen.push_back("closed"); };
        ad.OnAdFullScreenContentFailed +=
            [this](AdError e) { seen.push_back("failed:" + std::to_string(e.GetCode())); };
        ad.OnAdImpressionRecorded += [this] { seen.push_back("impression"); };
        ad.OnAdPaid += [this](AdValue) { seen.push_back("paid"); };
        ad.OnAdClicked += [this] { seen.push_back("clicked"); };
    }
};

// The outcome of one full-screen load.
template <class Ad>
struct LoadResult {
    bool answered = false;
    std::shared_ptr<Ad> ad;
    std::optional<LoadAdError> error;

    typename Ad::LoadCallback callback() {
        return [this](std::shared_ptr<Ad> loaded, std::optional<LoadAdError> failure) {
            answered = true;
            ad = std::move(loaded);
            error = std::move(failure);
        };
    }
};

// Every Pelora callback as "name:unit[:detail]".
struct PeloraRecorder : IPeloraInitializationListener, IPeloraLoadListener, IPeloraShowListener {
    std::vector<std::string> seen;

    void OnInitializationComplete() override { seen.push_back("init"); }
    void OnInitializationFailed(PeloraInitializationError error, const std::string&) override {
        seen.push_back(std::string("initfailed:") + toString(error));
    }
    void OnPeloraAdsAdLoaded(const std::string& unit) override { seen.push_back("loaded:" + unit); }
    void OnPeloraAdsFailedToLoad(const std::string& unit, PeloraLoadError error,
                                 const std::string&) override {
        seen.push_back("failedtoload:" + unit + ":" + toString(error));
    }
    void OnPeloraAdsShowFailure(const std::string& unit, PeloraShowError error, const std::string&) override {
        seen.push_back("showfailure:" + unit + ":" + toString(error));
    }
    void OnPeloraAdsShowStart(const std::string& unit) override { seen.push_back("showstart:" + unit); }
    void OnPeloraAdsShowClick(const std::string& unit) override { seen.push_back("showclick:" + unit); }
    void OnPeloraAdsShowComplete(const std::string& unit, PeloraShowCompletionState state) override {
        seen.push_back("showcomplete:" + unit + ":" + toString(state));
    }
};

// A fresh engine whose networks answer as scripted per test.
class SdkTest : public stampede::test::EngineFixture {
protected:
    static AdmobSimulation& admob() { return Networks::admob(); }
    static PeloraSimulation& pelora() { return Networks::pelora(); }

    // Loads an interstitial of `unit` and lets its answer arrive.
    std::shared_ptr<InterstitialAd> loadInterstitial(const std::string& unit) {
        LoadResult<InterstitialAd> result;
        InterstitialAd::Load(unit, AdRequest{}, result.callback());
        advance(admob().behaviourFor(unit).latency + 0.05);
        EXPECT_TRUE(result.answered) << unit;
        return result.ad;
    }

    void initPelora(PeloraRecorder& recorder) {
        Pelora::Initialize("game-1", true, &recorder);
        advance(pelora().initBehaviour().latency + 0.05);
        ASSERT_TRUE(Pelora::IsInitialized());
        recorder.seen.clear();
    }
};

}  // namespace stampede::sdk::test
