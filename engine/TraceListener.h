#pragma once

#include <string>

#include "engine/PreferenceBackend.h"

namespace engine {

// Observer of what the running game does, for the scenario runner's trace
// and for tests. Log lines have their own listeners (Logger).
class TraceListener {
public:
    virtual ~TraceListener() = default;
    virtual void sceneLoaded(const std::string& /*name*/) {}
    virtual void preferenceWritten(const std::string& /*key*/,
                                   const PreferenceValue* /*valueOrNullWhenDeleted*/) {}
    virtual void applicationPaused(bool /*paused*/) {}
    virtual void soundStarted(const std::string& /*clip*/, float /*volume*/, bool /*loop*/) {}
    // After every physics step: rigid bodies simulated, touching pairs, and
    // trigger overlaps going on.
    virtual void physicsStepped(int /*bodies*/, int /*contacts*/, int /*triggerContacts*/) {}
};

}  // namespace engine
