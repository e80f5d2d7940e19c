#pragma once

#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

class Component;

// "Class.callback" for error messages, by the class's registered name.
std::string callbackName(const Component& component, const char* callback);

// One callback of one component: an exception is written to the error log
// and the loop goes on with the next callback, as component engines do.
template <class F>
void guarded(const Component& component, const char* callback, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Debug::LogError(callbackName(component, callback) + ": " + error.what());
    } catch (...) {
        Debug::LogError(callbackName(component, callback) + ": unknown exception");
    }
}

namespace detail {
// Tolerance for float drift when accumulated time is compared with a step,
// a wait's end or a due time, so drift never adds or drops a frame.
inline constexpr double kStepEpsilon = 1e-9;
}  // namespace detail

}  // namespace engine
