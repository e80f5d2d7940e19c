#include "platform/web/BrowserSaves.h"

#include <cstdint>

// The page's side: platform/web/BrowserSaves.js.
// docs/decisions.md, "A browser keeps the saves in IndexedDB, written back within a second".
extern "C" void stampede_mount_saves(const char* folder, int readyCall);

namespace platform::web {

std::string saveKeepingProblem(SaveKeeping keeping) {
    switch (keeping) {
        case SaveKeeping::NoIndexedDb:
            return "this browser keeps no saves for the page (no IndexedDB, as in private windows); progress "
                   "of this session will not be saved";
        case SaveKeeping::OtherTab:
            return "the game is open in another tab, which keeps the saves; progress of this tab will not be "
                   "saved";
        case SaveKeeping::Browser:
            break;
    }
    return {};
}

void openBrowserSaves(const std::string& directory, SavesReady ready) {
    stampede_mount_saves(directory.c_str(), static_cast<int>(reinterpret_cast<std::uintptr_t>(ready)));
}

}  // namespace platform::web
