#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/Log.h"
#include "engine/TraceListener.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::scenario {

// Writes what the game did as JSON lines, in the order it happened, each
// stamped with the game time (`t`) and the frame: scene loads, SDK calls and
// the callbacks delivered, analytics names, debug and error lines,
// preference writes, pauses and resumes, sounds and the script's checks.
class TraceWriter final : public engine::TraceListener, public sdk::NetworkObserver {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    // One line of `kind` with `fields` added after t, frame and kind.
    void write(const char* kind, nlohmann::json fields = nlohmann::json::object());

    void sceneLoaded(const std::string& name) override;
    void preferenceWritten(const std::string& key, const engine::PreferenceValue* value) override;
    void applicationPaused(bool paused) override;
    void soundStarted(const std::string& clip, float volume, bool loop) override;
    // Written when the figures change, so a still scene adds no lines.
    void physicsStepped(int bodies, int contacts, int triggerContacts) override;

    void networkCall(const sdk::LedgerEntry& entry) override;
    void networkCallback(const sdk::LedgerEntry& entry) override;

    void logLine(engine::LogLevel level, const std::string& text);
    void analytics(const std::string& name);

    void flush();
    bool good() const { return out_.good(); }

private:
    void writeLedger(const char* kind, const sdk::LedgerEntry& entry);

    std::mutex mutex_;
    std::ostream& out_;
    struct PhysicsFigures {
        int bodies = 0, contacts = 0, triggerContacts = 0;
        friend bool operator==(const PhysicsFigures&, const PhysicsFigures&) = default;
    };
    PhysicsFigures physics_;
};

}  // namespace stampede::scenario
