#pragma once

#include <cstdint>
#include <string>

namespace stampede::sdk {

enum class PeloraInitializationError : std::int32_t {
    INTERNAL_ERROR = 0,
    INVALID_ARGUMENT = 1,
    AD_BLOCKER_DETECTED = 2,
};

enum class PeloraLoadError : std::int32_t {
    INITIALIZE_FAILED = 0,
    INTERNAL_ERROR = 1,
    INVALID_ARGUMENT = 2,
    NO_FILL = 3,
    TIMEOUT = 4,
};

enum class PeloraShowError : std::int32_t {
    NOT_INITIALIZED = 0,
    NOT_READY = 1,
    VIDEO_PLAYER_ERROR = 2,
    INVALID_ARGUMENT = 3,
    NO_CONNECTION = 4,
    ALREADY_SHOWING = 5,
    INTERNAL_ERROR = 6,
};

// How a shown Pelora ad ended: watched to the end, skipped, or not known.
enum class PeloraShowCompletionState : std::int32_t {
    COMPLETED = 0,
    SKIPPED = 1,
    UNKNOWN = 2,
};

const char* toString(PeloraInitializationError error);
const char* toString(PeloraLoadError error);
const char* toString(PeloraShowError error);
const char* toString(PeloraShowCompletionState state);

// Listener interfaces. Every callback runs on the main thread. A listener
// that is also a scene object (engine::Object) is held weakly: once it is
// destroyed its pending callbacks are dropped. Any other listener must
// outlive the calls it was passed to.
class IPeloraInitializationListener {
public:
    virtual ~IPeloraInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(PeloraInitializationError error, const std::string& message) = 0;
};

class IPeloraLoadListener {
public:
    virtual ~IPeloraLoadListener() = default;
    virtual void OnPeloraAdsAdLoaded(const std::string& unitId) = 0;
    virtual void OnPeloraAdsFailedToLoad(const std::string& unitId, PeloraLoadError error,
                                         const std::string& message) = 0;
};

class IPeloraShowListener {
public:
    virtual ~IPeloraShowListener() = default;
    virtual void OnPeloraAdsShowFailure(const std::string& unitId, PeloraShowError error,
                                        const std::string& message) = 0;
    virtual void OnPeloraAdsShowStart(const std::string& unitId) = 0;
    virtual void OnPeloraAdsShowClick(const std::string& unitId) = 0;
    virtual void OnPeloraAdsShowComplete(const std::string& unitId, PeloraShowCompletionState state) = 0;
};

// Entry point of the Pelora ad network.
class Pelora {
public:
    static void Initialize(const std::string& gameId, bool testMode, IPeloraInitializationListener* listener);
    static bool IsInitialized();
    // Loads the unit's ad; the answer goes to `listener`.
    static void Load(const std::string& unitId, IPeloraLoadListener* listener);
    // Shows the unit's loaded ad; a unit with nothing loaded fails with NOT_READY.
    static void Show(const std::string& unitId, IPeloraShowListener* listener);
};

}  // namespace stampede::sdk
