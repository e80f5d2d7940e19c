#pragma once

#include <cstdint>

namespace stampede {

// The kinds of pooled sounds; the key of a sound controller's pools.
enum class AudioLibrary : std::int32_t {
    ButtonClick = 0,
};

void registerAudioLibraryEnum();

}  // namespace stampede
