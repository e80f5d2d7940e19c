#pragma once

#include "sdk/AdmobBackend.h"
#include "sdk/PeloraBackend.h"

namespace stampede::sdk {

// docs/decisions.md, "The ad networks sit behind binding interfaces".
// The bindings the SDK classes talk to. A build links one binding, which its
// registration installs before the game starts (on desktop: the simulated
// networks, by registerSdk()); without one every SDK call throws a clear
// error.
AdmobBackend& admobBackend();
PeloraBackend& peloraBackend();

struct Backends {
    AdmobBackend* admob = nullptr;
    PeloraBackend* pelora = nullptr;
};
// Installs the bindings (they must outlive every SDK call) and returns the
// ones installed before, so a test can put them back.
Backends installBackends(AdmobBackend& admob, PeloraBackend& pelora);

}  // namespace stampede::sdk
