#include "sdk/Backends.h"

#include <stdexcept>
#include <utility>

namespace stampede::sdk {
namespace {

Backends& installed() {
    static Backends bindings;
    return bindings;
}

template <class Backend>
Backend& require(Backend* backend) {
    if (backend == nullptr) throw std::logic_error("no ad network binding is linked into this build");
    return *backend;
}

}  // namespace

AdmobBackend& admobBackend() { return require(installed().admob); }
PeloraBackend& peloraBackend() { return require(installed().pelora); }

Backends installBackends(AdmobBackend& admob, PeloraBackend& pelora) {
    return std::exchange(installed(), Backends{&admob, &pelora});
}

}  // namespace stampede::sdk
