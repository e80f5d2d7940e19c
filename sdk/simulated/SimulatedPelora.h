#pragma once

#include "sdk/PeloraBackend.h"

namespace stampede::sdk {

// Pelora as the simulated networks play it.
class SimulatedPelora : public PeloraBackend {
public:
    void initialize(const std::string& gameId, bool testMode,
                    IPeloraInitializationListener* listener) override;
    bool isInitialized() override;
    void load(const std::string& unitId, IPeloraLoadListener* listener) override;
    void show(const std::string& unitId, IPeloraShowListener* listener) override;
};

}  // namespace stampede::sdk
