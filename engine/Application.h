#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct ApplicationState {
    std::string identifier;
    bool quitRequested = false;
    bool keepScreenAwake = false;
    std::vector<std::string> openedUrls;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool wantPaused = false;            // what the platform reports: in the background or not
    bool paused = false;                // what the game has been told
    std::vector<bool> pauseChanges;     // reported since the last end of frame, oldest first
    glm::ivec2 screenSize{1920, 1080};  // see engine::Screen
};

// Services of the device and the operating system.
struct Application {
    static void Quit();
    static bool quitRequested();
    static const std::string& identifier();
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    // The screen never dims or sleeps while set.
    static void setKeepScreenAwake(bool awake);
    static bool keepScreenAwake();
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability reachability);
    // The platform reports the application going to the background (true) or
    // coming back (false); behaviours hear of it at the end of the frame, and
    // while paused the frame loop stands still.
    static void requestPause(bool paused);
    static bool isPaused();
};

}  // namespace engine
