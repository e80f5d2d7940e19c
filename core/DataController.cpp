#include "core/DataController.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"

namespace stampede {
namespace {

constexpr std::int32_t kDefaultCoins = 100;
constexpr std::int32_t kDefaultGold = 0;
constexpr float kDefaultVolume = 1.0f;

// docs/decisions.md, "Coin and gold balances stop at the 32-bit limits".
// A balance pinned at the int limits instead of wrapping round: a wrapped
// balance would turn a huge fortune into a debt (or back).
std::int32_t saturatingAdd(std::int32_t balance, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t loadBalance(std::int32_t& cache, const char* key, std::int32_t fallback) {
    if (cache < 0) cache = engine::Preferences::GetInt(key, fallback);
    return cache;
}

std::int32_t changeBalance(std::int32_t& cache, const char* key, std::int32_t fallback, std::int64_t amount,
                           const engine::Event<>& changed) {
    cache = saturatingAdd(loadBalance(cache, key, fallback), amount);
    engine::Preferences::SetInt(key, cache);
    if (!changed.empty()) changed.raise();
    return cache;
}

float loadVolume(float& cache, const char* key) {
    if (cache == DataController::kVolumeNotLoaded) cache = engine::Preferences::GetFloat(key, kDefaultVolume);
    return cache;
}

void writeVolume(float& cache, const char* key, float volume, const engine::Event<float>& changed) {
    // Compared with the cache as it stands, loaded or not.
    if (volume == cache) return;
    cache = volume;
    engine::Preferences::SetFloat(key, volume);
    if (!changed.empty()) changed.raise(volume);
}

// Presence counts, not the stored value.
constexpr std::int32_t kUnlocked = 1;

// docs/decisions.md, "Volumes set from outside keep the sliders' range".
// docs/decisions.md, "Volumes from text input take 0 to 1 only".
// Values given from outside (a script, the command line) take the range of
// the settings sliders, so no typo ends up in the player's save.
float sliderVolume(const char* field, float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        std::ostringstream text;
        text << field << " takes a volume from 0 to 1, got " << volume;
        throw engine::RegistryError(text.str());
    }
    return volume;
}

}  // namespace

std::int32_t DataController::coins() const { return loadBalance(_coins, prefkeys::kCoins, kDefaultCoins); }

std::int32_t DataController::AddCoins(std::int32_t coin) {
    return changeBalance(_coins, prefkeys::kCoins, kDefaultCoins, coin, coinsChanged);
}

std::int32_t DataController::RemoveCoins(std::int32_t coin) {
    return changeBalance(_coins, prefkeys::kCoins, kDefaultCoins, -static_cast<std::int64_t>(coin),
                         coinsChanged);
}

std::int32_t DataController::golds() const { return loadBalance(_gold, prefkeys::kGold, kDefaultGold); }

std::int32_t DataController::AddGold(std::int32_t gold) {
    return changeBalance(_gold, prefkeys::kGold, kDefaultGold, gold, goldChanged);
}

std::int32_t DataController::RemoveGold(std::int32_t gold) {
    return changeBalance(_gold, prefkeys::kGold, kDefaultGold, -static_cast<std::int64_t>(gold), goldChanged);
}

void DataController::SetUnlockLevel(std::int32_t levelID) {
    engine::Preferences::SetInt(prefkeys::levelUnlocked(lastSelectedGameMode(), std::int64_t{levelID} + 1),
                                kUnlocked);
}

bool DataController::GetUnlockLevel(std::int32_t levelID) {
    const std::int32_t mode = lastSelectedGameMode();
    // The first level of every mode is open, and its key exists from the first query on.
    if (levelID == 0) engine::Preferences::SetInt(prefkeys::levelUnlocked(mode, 0), kUnlocked);
    return engine::Preferences::HasKey(prefkeys::levelUnlocked(mode, levelID));
}

void DataController::SetUnlockInventoryItem(std::int32_t itemID) {
    engine::Preferences::SetInt(prefkeys::inventoryItemUnlocked(itemID), kUnlocked);
}

bool DataController::GetUnlockInventoryItem(std::int32_t itemID) {
    if (itemID == 0) engine::Preferences::SetInt(prefkeys::inventoryItemUnlocked(0), kUnlocked);
    return ownsInventoryItem(itemID);
}

bool DataController::ownsInventoryItem(std::int32_t itemID) {
    return itemID == 0 || engine::Preferences::HasKey(prefkeys::inventoryItemUnlocked(itemID));
}

std::int32_t DataController::lastSelectedGameMode() {
    return engine::Preferences::GetInt(prefkeys::kLastSelectedGameMode, 0);
}

void DataController::setLastSelectedGameMode(std::int32_t mode) {
    engine::Preferences::SetInt(prefkeys::kLastSelectedGameMode, mode);
}

std::int32_t DataController::lastSelectedLevel() {
    return engine::Preferences::GetInt(prefkeys::lastSelectedLevel(lastSelectedGameMode()), 0);
}

void DataController::setLastSelectedLevel(std::int32_t level) {
    engine::Preferences::SetInt(prefkeys::lastSelectedLevel(lastSelectedGameMode()), level);
}

std::int32_t DataController::lastSelectedInventoryItem() {
    return engine::Preferences::GetInt(prefkeys::kLastSelectedInventoryItem, 0);
}

void DataController::setLastSelectedInventoryItem(std::int32_t item) {
    engine::Preferences::SetInt(prefkeys::kLastSelectedInventoryItem, item);
}

float DataController::sfxVolume() const { return loadVolume(_sfxVolume, prefkeys::kSfxVolume); }

void DataController::setSfxVolume(float volume) {
    writeVolume(_sfxVolume, prefkeys::kSfxVolume, volume, sfxVolumeChanged);
}

float DataController::musicVolume() const { return loadVolume(_musicVolume, prefkeys::kMusicVolume); }

void DataController::setMusicVolume(float volume) {
    writeVolume(_musicVolume, prefkeys::kMusicVolume, volume, musicVolumeChanged);
}

ENGINE_REGISTER_AS(DataController, "DataController") {
    cls.base<engine::Behaviour>()
        .operation("AddCoins", &DataController::AddCoins)
        .operation("RemoveCoins", &DataController::RemoveCoins)
        .operation("AddGold", &DataController::AddGold)
        .operation("RemoveGold", &DataController::RemoveGold)
        .operation("SetUnlockLevel", &DataController::SetUnlockLevel)
        .operation("GetUnlockLevel", &DataController::GetUnlockLevel)
        .operation("SetUnlockInventoryItem", &DataController::SetUnlockInventoryItem)
        .operation("GetUnlockInventoryItem", &DataController::GetUnlockInventoryItem)
        .property("coins", &DataController::coins)
        .property("golds", &DataController::golds)
        // Written by the settings panel and scripts, through the setters so
        // the compare-store-raise rule applies.
        .property(
            "sfxVolume", &DataController::sfxVolume,
            [](DataController& data, float volume) { data.setSfxVolume(sliderVolume("sfxVolume", volume)); })
        .property("musicVolume", &DataController::musicVolume,
                  [](DataController& data, float volume) {
                      data.setMusicVolume(sliderVolume("musicVolume", volume));
                  })
        .staticProperty("lastSelectedGameMode", &DataController::lastSelectedGameMode,
                        &DataController::setLastSelectedGameMode)
        .staticProperty("lastSelectedLevel", &DataController::lastSelectedLevel,
                        &DataController::setLastSelectedLevel)
        .staticProperty("lastSelectedInventoryItem", &DataController::lastSelectedInventoryItem,
                        &DataController::setLastSelectedInventoryItem)
        .staticEvent("coinsChanged", DataController::coinsChanged)
        .staticEvent("goldChanged", DataController::goldChanged)
        .staticEvent("sfxVolumeChanged", DataController::sfxVolumeChanged)
        .staticEvent("musicVolumeChanged", DataController::musicVolumeChanged);
}

}  // namespace stampede
