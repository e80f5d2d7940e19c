#include "ads/ADMobID.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "engine/AssetDirectory.h"

namespace stampede {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::pair<AdPosition, const char*>, 7> kPositions{{
    {AdPosition::Top, "Top"},
    {AdPosition::Bottom, "Bottom"},
    {AdPosition::TopLeft, "TopLeft"},
    {AdPosition::TopRight, "TopRight"},
    {AdPosition::BottomLeft, "BottomLeft"},
    {AdPosition::BottomRight, "BottomRight"},
    {AdPosition::Center, "Center"},
}};

constexpr std::array<std::pair<ScreenOrientation, const char*>, 5> kOrientations{{
    {ScreenOrientation::Portrait, "Portrait"},
    {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
    {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
    {ScreenOrientation::LandscapeRight, "LandscapeRight"},
    {ScreenOrientation::AutoRotation, "AutoRotation"},
}};

template <class E, std::size_t N>
std::string choices(const std::array<std::pair<E, const char*>, N>& table) {
    std::string text;
    for (const auto& [value, name] : table) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// Every field of the asset, in file order, with how to read and write it.
struct StringField {
    const char* name;
    std::string ADMobID::*member;
};
struct PositionField {
    const char* name;
    AdPosition ADMobID::*member;
};

constexpr std::array<StringField, 21> kStringFields{{
    {"PeloraId", &ADMobID::PeloraId},
    {"Pelora_Interstitial_ID", &ADMobID::Pelora_Interstitial_ID},
    {"Pelora_RewardedVideo", &ADMobID::Pelora_RewardedVideo},
    {"AdmobAPPID", &ADMobID::AdmobAPPID},
    {"IntersitialHighId", &ADMobID::IntersitialHighId},
    {"IntersitialLowId", &ADMobID::IntersitialLowId},
    {"appOpenId", &ADMobID::appOpenId},
    {"SmallBanner_L_Medium_Ecpm", &ADMobID::SmallBanner_L_Medium_Ecpm},
    {"Small_banners_L_Low_Ecpm", &ADMobID::Small_banners_L_Low_Ecpm},
    {"SmallBanner_R_Medium_Ecpm", &ADMobID::SmallBanner_R_Medium_Ecpm},
    {"Small_banners_R_Low_Ecpm", &ADMobID::Small_banners_R_Low_Ecpm},
    {"Loading_Banner_L_Medium_Ecpm", &ADMobID::Loading_Banner_L_Medium_Ecpm},
    {"Loading_banners_L_Low_Ecpm", &ADMobID::Loading_banners_L_Low_Ecpm},
    {"Loading_Banner_R_Medium_Ecpm", &ADMobID::Loading_Banner_R_Medium_Ecpm},
    {"Loading_banners_R_Low_Ecpm", &ADMobID::Loading_banners_R_Low_Ecpm},
    {"MediumBanner_Medium_Ecpm", &ADMobID::MediumBanner_Medium_Ecpm},
    {"MediumBanner_Low_Ecpm", &ADMobID::MediumBanner_Low_Ecpm},
    {"MediumBanner2_Medium_Ecpm", &ADMobID::MediumBanner2_Medium_Ecpm},
    {"MediumBanner2_Low_Ecpm", &ADMobID::MediumBanner2_Low_Ecpm},
    {"RewardedVideo", &ADMobID::RewardedVideo},
    {"RewardedInt", &ADMobID::RewardedInt},
}};

constexpr const char* kOrientationField = "appOpenAdOrientation";

constexpr std::array<PositionField, 6> kPositionFields{{
    {"bannerLeftPosition", &ADMobID::bannerLeftPosition},
    {"bannerRightPosition", &ADMobID::bannerRightPosition},
    {"loadingBannerLeftPosition", &ADMobID::loadingBannerLeftPosition},
    {"loadingBannerRightPosition", &ADMobID::loadingBannerRightPosition},
    {"mediumBannerPosition", &ADMobID::mediumBannerPosition},
    {"mediumBanner2Position", &ADMobID::mediumBanner2Position},
}};

ADMobIDLoad fail(const std::string& file, std::string field, std::string problem) {
    ADMobIDLoad result;
    result.error = ADMobIDError{file, std::move(field), std::move(problem)};
    return result;
}

std::string typeOf(const Json& value) { return value.type_name(); }

template <class E, std::size_t N>
std::optional<E> byName(const std::array<std::pair<E, const char*>, N>& table, const std::string& name) {
    for (const auto& [value, text] : table) {
        if (name == text) return value;
    }
    return std::nullopt;
}

template <class E, std::size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, text] : table) {
        if (v == value) return text;
    }
    return "";
}

}  // namespace

std::string ADMobIDError::message() const {
    std::string text = "ad configuration asset '" + file + "'";
    if (!field.empty()) text += ", field '" + field + "'";
    return text + ": " + problem;
}

ADMobIDLoad parseADMobID(const std::string& jsonText, const std::string& file) {
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& error) {
        return fail(file, "", std::string("not valid JSON (") + error.what() + ")");
    }
    if (!root.is_object()) return fail(file, "", "expected a JSON object, found " + typeOf(root));

    std::set<std::string> known;
    ADMobID asset;
    for (const auto& field : kStringFields) {
        known.insert(field.name);
        const auto it = root.find(field.name);
        if (it == root.end()) return fail(file, field.name, "missing");
        if (!it->is_string()) return fail(file, field.name, "expected a string, found " + typeOf(*it));
        asset.*field.member = it->get<std::string>();
    }

    known.insert(kOrientationField);
    const auto orientation = root.find(kOrientationField);
    if (orientation == root.end()) return fail(file, kOrientationField, "missing");
    if (!orientation->is_string()) {
        return fail(file, kOrientationField, "expected a string, found " + typeOf(*orientation));
    }
    const auto parsedOrientation = byName(kOrientations, orientation->get<std::string>());
    if (!parsedOrientation) {
        return fail(file, kOrientationField,
                    "'" + orientation->get<std::string>() + "' is not one of " + choices(kOrientations));
    }
    asset.appOpenAdOrientation = *parsedOrientation;

    for (const auto& field : kPositionFields) {
        known.insert(field.name);
        const auto it = root.find(field.name);
        if (it == root.end()) return fail(file, field.name, "missing");
        if (!it->is_string()) return fail(file, field.name, "expected a string, found " + typeOf(*it));
        const auto position = byName(kPositions, it->get<std::string>());
        if (!position) {
            return fail(file, field.name,
                        "'" + it->get<std::string>() + "' is not one of " + choices(kPositions));
        }
        asset.*field.member = *position;
    }

    for (const auto& [key, value] : root.items()) {
        if (!known.contains(key)) return fail(file, key, "not a field of the ad configuration");
    }
    ADMobIDLoad result;
    result.asset = std::move(asset);
    return result;
}

ADMobIDLoad loadADMobID(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(file, "", "cannot be opened (missing or unreadable)");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail(file, "", "could not be read");
    return parseADMobID(text.str(), file);
}

std::vector<std::string> emptyIds(const ADMobID& asset) {
    std::vector<std::string> empty;
    for (const auto& field : kStringFields)
        if ((asset.*field.member).empty()) empty.emplace_back(field.name);
    return empty;
}

std::string toJson(const ADMobID& asset) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& field : kStringFields) root[field.name] = asset.*field.member;
    root[kOrientationField] = nameOf(kOrientations, asset.appOpenAdOrientation);
    for (const auto& field : kPositionFields) root[field.name] = nameOf(kPositions, asset.*field.member);
    return root.dump(2);
}

std::filesystem::path adAssetDirectory() { return engine::assetDirectory(); }

}  // namespace stampede
