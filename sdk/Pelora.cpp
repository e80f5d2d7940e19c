#include "sdk/Pelora.h"

#include "sdk/Backends.h"

namespace stampede::sdk {

const char* toString(PeloraInitializationError error) {
    switch (error) {
        case PeloraInitializationError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case PeloraInitializationError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case PeloraInitializationError::AD_BLOCKER_DETECTED:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* toString(PeloraLoadError error) {
    switch (error) {
        case PeloraLoadError::INITIALIZE_FAILED:
            return "INITIALIZE_FAILED";
        case PeloraLoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case PeloraLoadError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case PeloraLoadError::NO_FILL:
            return "NO_FILL";
        case PeloraLoadError::TIMEOUT:
            return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* toString(PeloraShowError error) {
    switch (error) {
        case PeloraShowError::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case PeloraShowError::NOT_READY:
            return "NOT_READY";
        case PeloraShowError::VIDEO_PLAYER_ERROR:
            return "VIDEO_PLAYER_ERROR";
        case PeloraShowError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case PeloraShowError::NO_CONNECTION:
            return "NO_CONNECTION";
        case PeloraShowError::ALREADY_SHOWING:
            return "ALREADY_SHOWING";
        case PeloraShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* toString(PeloraShowCompletionState state) {
    switch (state) {
        case PeloraShowCompletionState::COMPLETED:
            return "COMPLETED";
        case PeloraShowCompletionState::SKIPPED:
            return "SKIPPED";
        case PeloraShowCompletionState::UNKNOWN:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

void Pelora::Initialize(const std::string& gameId, bool testMode, IPeloraInitializationListener* listener) {
    peloraBackend().initialize(gameId, testMode, listener);
}

bool Pelora::IsInitialized() { return peloraBackend().isInitialized(); }

void Pelora::Load(const std::string& unitId, IPeloraLoadListener* listener) {
    peloraBackend().load(unitId, listener);
}

void Pelora::Show(const std::string& unitId, IPeloraShowListener* listener) {
    peloraBackend().show(unitId, listener);
}

}  // namespace stampede::sdk
