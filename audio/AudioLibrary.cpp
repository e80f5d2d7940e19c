#include "audio/AudioLibrary.h"

#include "engine/Registry.h"

namespace stampede {

void registerAudioLibraryEnum() { engine::registerEnum<AudioLibrary>("AudioLibrary", {{0, "ButtonClick"}}); }

}  // namespace stampede
