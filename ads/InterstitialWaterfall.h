#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "sdk/AdTypes.h"

namespace stampede {

class AdmobAdsManager;
namespace sdk {
class InterstitialAd;
}

// The ad manager's interstitials: the AdMob high tier first, then the low
// tier, then Pelora, and back to the high tier once an ad has opened or
// Pelora has answered. The current source is process-wide, as its designed
// flags are; the requests out belong to the manager that made them.
class InterstitialWaterfall {
public:
    explicit InterstitialWaterfall(AdmobAdsManager& manager);

    // The designed source flags (Interstitial_HighEcpm, Interstitial_LowEcpm,
    // PeloraAds): exactly one reads true. Setting one makes it the source;
    // clearing the current one leaves no source (nothing is then requested or
    // shown until the waterfall starts over).
    static bool highEcpm();
    static bool lowEcpm();
    static bool pelora();
    static void setHighEcpm(bool on);
    static void setLowEcpm(bool on);
    static void setPelora(bool on);
    // Int_Pelora: each entry is a manager's LoadInterstitialAd, raised when an
    // AdMob tier fails.
    static engine::Event<>& fallback();
    // A fresh run's source.
    static void restart();

    bool ready() const;
    void load();
    void show();
    // Completions of an AdMob request of the high and the low tier.
    void highTierAnswered(std::shared_ptr<sdk::InterstitialAd> ad,
                          const std::optional<sdk::LoadAdError>& error);
    void lowTierAnswered(std::shared_ptr<sdk::InterstitialAd> ad,
                         const std::optional<sdk::LoadAdError>& error);

    // Pelora's answers about the interstitial unit.
    void peloraLoaded();
    void peloraFailedToLoad();
    void peloraShowFailed();
    void peloraShowCompleted();

private:
    enum class Source { HighEcpm, LowEcpm, Pelora, None };
    enum class Tier { High, Low };
    static Source source_;
    static void setSource(Source source, bool on);

    void request(Tier tier);
    void answered(Tier tier, std::uint64_t request, std::shared_ptr<sdk::InterstitialAd> ad,
                  std::optional<sdk::LoadAdError> error);
    void registerAd(Tier tier, std::shared_ptr<sdk::InterstitialAd> ad,
                    const std::optional<sdk::LoadAdError>& error);
    void opened(Tier tier);
    std::optional<std::uint64_t>& requestOut(Tier tier) {
        return tier == Tier::High ? highRequestOut_ : lowRequestOut_;
    }

    AdmobAdsManager& manager_;
    // At most one request is out per source; each AdMob request carries a
    // number so a repeated completion is recognised and dropped.
    std::uint64_t nextRequest_ = 1;
    std::optional<std::uint64_t> highRequestOut_;
    std::optional<std::uint64_t> lowRequestOut_;
    bool peloraLoadOut_ = false;
};

}  // namespace stampede
