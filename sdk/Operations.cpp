#include "sdk/Operations.h"

#include <array>

namespace stampede::sdk {
namespace {

constexpr std::array<std::string_view, 19> kAdmobOperations{
    "initialize",
    "interstitial.load",
    "interstitial.show",
    "interstitial.destroy",
    "rewarded.load",
    "rewarded.show",
    "rewarded.destroy",
    "rewardedinterstitial.load",
    "rewardedinterstitial.show",
    "rewardedinterstitial.destroy",
    "appopen.load",
    "appopen.show",
    "appopen.destroy",
    "banner.create",
    "banner.load",
    "banner.show",
    "banner.hide",
    "banner.position",
    "banner.destroy",
};
constexpr std::array<std::string_view, 3> kPeloraOperations{"initialize", "load", "show"};

}  // namespace

std::span<const std::string_view> operationNames(std::string_view network) {
    if (network == "admob") return kAdmobOperations;
    if (network == "pelora") return kPeloraOperations;
    return {};
}

}  // namespace stampede::sdk
