#include "platform/sdl/RenderStats.h"

namespace platform::sdl {

RenderStats& renderStats() {
    // One GL context draws at a time, on the main thread.
    static RenderStats stats;
    return stats;
}

}  // namespace platform::sdl
