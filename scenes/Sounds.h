#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

// The game's sounds, synthesised once at start-up: small, and always there.
namespace stampede::sounds {

inline constexpr int kSampleRate = 22050;

// Short soft clicks, a few variants so repeated presses do not sound alike.
const std::vector<engine::AudioClipPtr>& buttonClicks();
// Thuds for the bull hitting someone, a few variants.
const std::vector<engine::AudioClipPtr>& hits();
// Thuds from soft to hard, for a hit at the bull's speed.
const std::vector<engine::AudioClipPtr>& impacts();
// The bull's charge.
const engine::AudioClipPtr& charge();
// A won and a lost level.
const engine::AudioClipPtr& fanfare();
const engine::AudioClipPtr& sting();
// Looping music: calm for the menu, brisker for a level.
const std::vector<engine::AudioClipPtr>& menuMusic();
const std::vector<engine::AudioClipPtr>& gameplayMusic();

}  // namespace stampede::sounds
