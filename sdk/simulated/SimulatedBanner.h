#pragma once

#include <memory>
#include <string>

#include "sdk/AdmobBackend.h"

namespace stampede::sdk {

namespace detail {
struct BannerState;
}

// A banner of the simulated AdMob: it answers loads as the unit is scripted
// and is on screen while shown and holding an ad.
class SimulatedBanner : public BannerHandle {
public:
    SimulatedBanner(BannerView& view, const std::string& adUnitId, AdSize size, AdPosition position);
    ~SimulatedBanner() override;
    SimulatedBanner(const SimulatedBanner&) = delete;
    SimulatedBanner& operator=(const SimulatedBanner&) = delete;

    void load() override;
    void show() override;
    void hide() override;
    void setPosition(AdPosition position) override;
    void destroy() override;
    const std::string& unit() const override;
    AdSize size() const override;
    AdPosition position() const override;
    bool visible() const override;
    ResponseInfo responseInfo() const override;

private:
    std::shared_ptr<detail::BannerState> state_;
};

}  // namespace stampede::sdk
