#pragma once

namespace stampede::sdk {

// This build's binding behind the SDK classes: installs the simulated
// networks as both SDKs' backends and hands over their reset (default
// behaviours, empty ledger, nothing on screen). Called after
// engine::registerEngine() and before the game registers its classes; a phone
// build links its own binding's registration instead. Running it again
// changes nothing.
void registerSdk();

}  // namespace stampede::sdk
