#pragma once

#include <cstdint>

namespace stampede {

// Loading state of one ad kind. Every load with a status turns away while its
// kind reads Loading; nothing outside the ad manager reads these.
enum class AdsLoadingStatus : std::int32_t {
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
    NoInventory = 3,
};

}  // namespace stampede
