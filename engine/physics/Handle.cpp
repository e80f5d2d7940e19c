#include "engine/physics/Handle.h"

#include "engine/Log.h"

namespace engine::physics {

void reportStaleHandle(const char* what, const char* where, std::uint32_t index, std::uint32_t generation) {
    Debug::LogError(std::string("physics: ") + where + " was given a " + what + " handle (slot " +
                    std::to_string(index) + ", generation " + std::to_string(generation) +
                    ") that names nothing alive; ignored");
}

}  // namespace engine::physics
