#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/SingleInstance.h"

namespace stampede {

// The one owner of everything kept between runs: coins, gold, level and skin
// unlocks, the last selections and the two volumes. Every change is written
// straight through to the preferences; balances and volumes are cached, the
// rest is read from the preferences on every access.
class DataController : public engine::SingleInstance<DataController> {
public:
    using CoinChangedDelegate = engine::Event<>;
    using GoldChangedDelegate = engine::Event<>;
    using sfxVolumeChangedDelegate = engine::Event<float>;
    using musicVolumeChangedDelegate = engine::Event<float>;

    // Raised after the new value has been stored and cached.
    static inline CoinChangedDelegate coinsChanged;
    static inline GoldChangedDelegate goldChanged;
    static inline sfxVolumeChangedDelegate sfxVolumeChanged;
    static inline musicVolumeChangedDelegate musicVolumeChanged;

    // Balances are loaded on first read. Add and Remove accept any amount and
    // let the balance go below zero; they return the balance after the change
    // event's handlers have run.
    std::int32_t coins() const;
    std::int32_t AddCoins(std::int32_t coin);
    std::int32_t RemoveCoins(std::int32_t coin);
    std::int32_t golds() const;
    std::int32_t AddGold(std::int32_t gold);
    std::int32_t RemoveGold(std::int32_t gold);

    // Levels of the current game mode. Level 0 of a mode is always unlocked.
    // SetUnlockLevel takes the level just finished and unlocks the one after it.
    void SetUnlockLevel(std::int32_t levelID);
    bool GetUnlockLevel(std::int32_t levelID);
    // Skin slots; slot 0 is always unlocked.
    void SetUnlockInventoryItem(std::int32_t itemID);
    bool GetUnlockInventoryItem(std::int32_t itemID);
    // The same answer without GetUnlockInventoryItem's write of slot 0's key,
    // for what asks every frame (a label): a write is a commit to the save.
    static bool ownsInventoryItem(std::int32_t itemID);

    // Last selections, not cached. lastSelectedLevel belongs to the mode
    // stored at the moment of the access.
    static std::int32_t lastSelectedGameMode();
    static void setLastSelectedGameMode(std::int32_t mode);
    static std::int32_t lastSelectedLevel();
    static void setLastSelectedLevel(std::int32_t level);
    static std::int32_t lastSelectedInventoryItem();
    static void setLastSelectedInventoryItem(std::int32_t item);

    // A write of the value already cached does nothing. The comparison is
    // with the cache as it is, so before the first read it is with the
    // not-loaded marker -1.
    float sfxVolume() const;
    void setSfxVolume(float volume);
    float musicVolume() const;
    void setMusicVolume(float volume);

    // The volume caches hold this until they are loaded.
    static constexpr float kVolumeNotLoaded = -1.0f;

private:
    // A negative balance means "not loaded yet", so a stored negative balance
    // is read again from the preferences on every use.
    mutable std::int32_t _coins = -1;
    mutable std::int32_t _gold = -1;
    mutable float _sfxVolume = kVolumeNotLoaded;
    mutable float _musicVolume = kVolumeNotLoaded;
};

}  // namespace stampede
