#pragma once

namespace stampede {

class LoadingController;

// The loading overlay of the main-menu and gameplay scenes, as the root
// "LoadingOverlay": hidden at load, drawn above everything and taking every
// press while it shows.
LoadingController& buildLoadingOverlay(int timeToLoad);

}  // namespace stampede
