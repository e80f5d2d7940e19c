#include "platform/sdl/GlDriverResidency.h"

#include <dlfcn.h>

#include <array>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace platform::sdl {

void keepGlDriverLoaded() {
#ifdef __linux__
    constexpr std::array<std::string_view, 4> kDriverParts{"/dri/", "libEGL_mesa", "libLLVM", "libglapi"};
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        for (std::string_view part : kDriverParts) {
            if (path.find(part) != std::string::npos) paths.insert(path);
        }
    }
    for (const std::string& path : paths) {
        // Already loaded: this only marks the library as never to be unloaded.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

}  // namespace platform::sdl

// Allocations the GL driver makes once per process and never frees, for
// AddressSanitizer builds (unused otherwise).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n";
}
