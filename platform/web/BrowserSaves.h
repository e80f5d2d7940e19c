#pragma once

#include <string>

namespace platform::web {

// Where this page's saves end up kept.
enum class SaveKeeping {
    Browser,      // in the browser's IndexedDB, there on the next visit
    NoIndexedDb,  // the browser gives none (private modes): this visit only
    OtherTab,     // another tab of the game keeps them: this tab reads them and keeps its own changes
};

// The text a player reads when saves are not kept, or nothing for Browser.
std::string saveKeepingProblem(SaveKeeping keeping);

// Makes `directory` a folder kept in IndexedDB and reads what the browser
// kept there; `ready` runs once that is done (the store must not open
// before). From then on every change to the folder is written back, at most
// once a second, and at once when the page is hidden or left. When the
// browser keeps nothing, the folder lives in memory.
using SavesReady = void (*)(int keeping);  // a SaveKeeping
void openBrowserSaves(const std::string& directory, SavesReady ready);

}  // namespace platform::web
