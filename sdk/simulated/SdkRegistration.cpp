#include "sdk/simulated/SdkRegistration.h"

#include "engine/StaticState.h"
#include "sdk/Backends.h"
#include "sdk/simulated/SimulatedAdmob.h"
#include "sdk/simulated/SimulatedPelora.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::sdk {

void registerSdk() {
    static SimulatedAdmob admob;
    static SimulatedPelora pelora;
    installBackends(admob, pelora);
    engine::StaticState::onReset(&Networks::reset);
}

}  // namespace stampede::sdk
