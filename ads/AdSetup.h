#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stampede {
class AdmobAdsManager;
}

namespace stampede::ads {

// What configuring the ad manager found wrong, one line per problem, each
// naming the asset file and the field. Empty when all went well.
struct AdSetupResult {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Gives a freshly added manager its configuration: the production and the test
// asset from assets/ (or `assetDirectory`). Which one it requests from is the
// manager's EnableTestModeAds (test units unless the build asks for
// production ads). Call it right after AddComponent in the scene builder.
// Every problem is also written to the error log; on failure the manager keeps
// empty ids, so every request simply fails and the game runs on without ads.
AdSetupResult configureAdManager(AdmobAdsManager& manager);
AdSetupResult configureAdManager(AdmobAdsManager& manager, const std::filesystem::path& assetDirectory);

}  // namespace stampede::ads
