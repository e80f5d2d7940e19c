#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace stampede {

// Gives `music` a track picked uniformly at random from `tracks` and starts
// it; an empty list leaves the scene silent with one error line.
void startRandomTrack(engine::AudioSource& music, const std::vector<engine::AudioClipPtr>& tracks);

}  // namespace stampede
