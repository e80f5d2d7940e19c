#include "engine/Application.h"

#include "engine/Runtime.h"

namespace engine {
namespace {
ApplicationState& state() { return Runtime::current().application(); }
}  // namespace

void Application::Quit() { state().quitRequested = true; }
bool Application::quitRequested() { return state().quitRequested; }
const std::string& Application::identifier() { return state().identifier; }
void Application::OpenURL(const std::string& url) { state().openedUrls.push_back(url); }
const std::vector<std::string>& Application::openedUrls() { return state().openedUrls; }
void Application::setKeepScreenAwake(bool awake) { state().keepScreenAwake = awake; }
bool Application::keepScreenAwake() { return state().keepScreenAwake; }
NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::setInternetReachability(NetworkReachability reachability) {
    state().reachability = reachability;
}
void Application::requestPause(bool paused) {
    ApplicationState& application = state();
    if (application.wantPaused == paused) return;
    application.wantPaused = paused;
    application.pauseChanges.push_back(paused);
}
bool Application::isPaused() { return state().paused; }

}  // namespace engine
