#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ads/ADMobID.h"

namespace stampede {
namespace {

std::string shippedText(const char* file) {
    std::ifstream in(adAssetDirectory() / file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every unit id of the asset, by field name.
std::vector<std::pair<std::string, std::string>> unitIds(const ADMobID& a) {
    return {{"PeloraId", a.PeloraId},
            {"Pelora_Interstitial_ID", a.Pelora_Interstitial_ID},
            {"Pelora_RewardedVideo", a.Pelora_RewardedVideo},
            {"AdmobAPPID", a.AdmobAPPID},
            {"IntersitialHighId", a.IntersitialHighId},
            {"IntersitialLowId", a.IntersitialLowId},
            {"appOpenId", a.appOpenId},
            {"SmallBanner_L_Medium_Ecpm", a.SmallBanner_L_Medium_Ecpm},
            {"Small_banners_L_Low_Ecpm", a.Small_banners_L_Low_Ecpm},
            {"SmallBanner_R_Medium_Ecpm", a.SmallBanner_R_Medium_Ecpm},
            {"Small_banners_R_Low_Ecpm", a.Small_banners_R_Low_Ecpm},
            {"Loading_Banner_L_Medium_Ecpm", a.Loading_Banner_L_Medium_Ecpm},
            {"Loading_banners_L_Low_Ecpm", a.Loading_banners_L_Low_Ecpm},
            {"Loading_Banner_R_Medium_Ecpm", a.Loading_Banner_R_Medium_Ecpm},
            {"Loading_banners_R_Low_Ecpm", a.Loading_banners_R_Low_Ecpm},
            {"MediumBanner_Medium_Ecpm", a.MediumBanner_Medium_Ecpm},
            {"MediumBanner_Low_Ecpm", a.MediumBanner_Low_Ecpm},
            {"MediumBanner2_Medium_Ecpm", a.MediumBanner2_Medium_Ecpm},
            {"MediumBanner2_Low_Ecpm", a.MediumBanner2_Low_Ecpm},
            {"RewardedVideo", a.RewardedVideo},
            {"RewardedInt", a.RewardedInt}};
}

TEST(ADMobIDAsset, ProductionAssetShipsNoIdsButSetsEveryPosition) {
    const auto load = loadADMobID(adAssetDirectory() / kProductionAdAsset);
    ASSERT_TRUE(load) << load.error->message();
    for (const auto& [field, id] : unitIds(*load.asset)) EXPECT_EQ(id, "") << field;
    EXPECT_EQ(load.asset->bannerLeftPosition, AdPosition::TopLeft);
    EXPECT_EQ(load.asset->bannerRightPosition, AdPosition::TopRight);
    EXPECT_EQ(load.asset->loadingBannerLeftPosition, AdPosition::BottomLeft);
    EXPECT_EQ(load.asset->loadingBannerRightPosition, AdPosition::BottomRight);
    EXPECT_EQ(load.asset->mediumBannerPosition, AdPosition::BottomLeft);
    EXPECT_EQ(load.asset->mediumBanner2Position, AdPosition::BottomRight);
}

TEST(ADMobIDAsset, TestAssetGivesEveryFieldItsOwnPlaceholder) {
    const auto load = loadADMobID(adAssetDirectory() / kTestAdAsset);
    ASSERT_TRUE(load) << load.error->message();
    std::set<std::string> seen;
    for (const auto& [field, id] : unitIds(*load.asset)) {
        EXPECT_TRUE(id.starts_with("test-")) << field << " = " << id;
        EXPECT_TRUE(seen.insert(id).second) << field << " repeats " << id;
    }
    EXPECT_EQ(load.asset->IntersitialHighId, "test-admob-interstitial-high");
    EXPECT_EQ(load.asset->IntersitialLowId, "test-admob-interstitial-low");
}

TEST(ADMobIDAsset, WritingAndReadingBackKeepsEveryValue) {
    auto asset = *loadADMobID(adAssetDirectory() / kTestAdAsset).asset;
    asset.appOpenAdOrientation = ScreenOrientation::LandscapeLeft;
    asset.mediumBanner2Position = AdPosition::Center;
    const auto again = parseADMobID(toJson(asset), "memory");
    ASSERT_TRUE(again) << again.error->message();
    EXPECT_EQ(*again.asset, asset);
}

struct BadAsset {
    const char* what;
    std::string text;
    const char* field;    // "" for the file as a whole
    const char* problem;  // part of the message
};

std::string withField(const std::string& field, const nlohmann::json& value) {
    auto json = nlohmann::json::parse(shippedText(kTestAdAsset));
    json[field] = value;
    return json.dump();
}

std::string withoutField(const std::string& field) {
    auto json = nlohmann::json::parse(shippedText(kTestAdAsset));
    json.erase(field);
    return json.dump();
}

TEST(ADMobIDAsset, EveryMalformedAssetIsReportedWithFileAndField) {
    const BadAsset cases[] = {
        {"empty file", "", "", "not valid JSON"},
        {"truncated", R"({"PeloraId": "x",)", "", "not valid JSON"},
        {"not an object", "[1, 2]", "", "expected a JSON object"},
        {"missing id", withoutField("IntersitialLowId"), "IntersitialLowId", "missing"},
        {"id of the wrong type", withField("appOpenId", 42), "appOpenId", "expected a string"},
        {"null id", withField("RewardedInt", nullptr), "RewardedInt", "expected a string"},
        {"missing orientation", withoutField("appOpenAdOrientation"), "appOpenAdOrientation", "missing"},
        {"unknown orientation", withField("appOpenAdOrientation", "Sideways"), "appOpenAdOrientation",
         "'Sideways' is not one of"},
        {"missing position", withoutField("mediumBanner2Position"), "mediumBanner2Position", "missing"},
        {"position as number", withField("bannerLeftPosition", 2), "bannerLeftPosition", "expected a string"},
        {"unknown position", withField("bannerRightPosition", "Middle"), "bannerRightPosition",
         "'Middle' is not one of"},
        {"misspelt field", withField("IntersitialHighID", "x"), "IntersitialHighID", "not a field"},
    };
    for (const BadAsset& bad : cases) {
        SCOPED_TRACE(bad.what);
        const auto load = parseADMobID(bad.text, "assets/Broken.json");
        ASSERT_FALSE(load);
        ASSERT_TRUE(load.error.has_value());
        EXPECT_EQ(load.error->file, "assets/Broken.json");
        EXPECT_EQ(load.error->field, bad.field);
        const std::string message = load.error->message();
        EXPECT_NE(message.find("assets/Broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find(bad.field), std::string::npos) << message;
        EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
    }
}

TEST(ADMobIDAsset, MissingFileIsAnErrorNamingIt) {
    const auto load = loadADMobID(adAssetDirectory() / "NoSuchAsset.json");
    ASSERT_FALSE(load);
    EXPECT_NE(load.error->message().find("NoSuchAsset.json"), std::string::npos);
    EXPECT_NE(load.error->message().find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace stampede
