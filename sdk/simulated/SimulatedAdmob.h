#pragma once

#include "sdk/AdmobBackend.h"

namespace stampede::sdk {

// AdMob as the simulated networks play it: every answer as the script of
// its ad unit says, after its latency, written to the ledger.
class SimulatedAdmob : public AdmobBackend {
public:
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void load(AdFormat format, const std::string& unit, std::optional<ScreenOrientation> orientation,
              LoadCallback onLoaded) override;
    std::unique_ptr<BannerHandle> createBanner(BannerView& view, const std::string& unit, AdSize size,
                                               AdPosition position) override;
};

}  // namespace stampede::sdk
