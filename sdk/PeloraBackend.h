#pragma once

#include <string>

#include "sdk/Pelora.h"

namespace stampede::sdk {

// What the Pelora class needs from a binding of the network: the simulated
// one on desktop (sdk/simulated/), the real SDK through JNI on a phone.
class PeloraBackend {
public:
    virtual ~PeloraBackend() = default;
    virtual void initialize(const std::string& gameId, bool testMode,
                            IPeloraInitializationListener* listener) = 0;
    virtual bool isInitialized() = 0;
    virtual void load(const std::string& unitId, IPeloraLoadListener* listener) = 0;
    virtual void show(const std::string& unitId, IPeloraShowListener* listener) = 0;
};

}  // namespace stampede::sdk
