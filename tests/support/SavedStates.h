#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/MemoryPreferenceBackend.h"
#include "engine/Runtime.h"

namespace stampede::test {

// A preference store that remembers every state its file would have gone
// through: one after each change, or one per group of changes. A game killed
// at any moment would find one of these.
class SavedStates final : public engine::PreferenceBackend {
public:
    using State = std::map<std::string, engine::PreferenceValue>;

    std::optional<engine::PreferenceValue> read(const std::string& key) override { return live_.read(key); }
    void write(const std::string& key, const engine::PreferenceValue& value) override {
        live_.write(key, value);
        changed();
    }
    void remove(const std::string& key) override {
        live_.remove(key);
        changed();
    }
    void removeAll() override {
        live_.removeAll();
        changed();
    }
    void flush() override {}
    void beginGroup() override { grouped_ = true; }
    void endGroup() override {
        grouped_ = false;
        if (dirty_) changed();
    }

    // Every state saved, oldest first, the state before the first change
    // included.
    const std::vector<State>& states() const { return states_; }

private:
    void changed() {
        dirty_ = grouped_;
        if (!grouped_) states_.push_back(live_.contents());
    }

    engine::MemoryPreferenceBackend live_;
    std::vector<State> states_{State{}};
    bool grouped_ = false;
    bool dirty_ = false;
};

// Runtime options whose preference store is a SavedStates, left in `saved`:
// a fixture's runtimeOptions() for tests of what a killed game would find.
inline engine::RuntimeOptions optionsSavingStates(SavedStates*& saved) {
    engine::RuntimeOptions options;
    auto states = std::make_unique<SavedStates>();
    saved = states.get();
    options.preferences = std::move(states);
    return options;
}

// The value of `key` in a saved state, or nothing.
inline std::optional<engine::PreferenceValue> valueIn(const SavedStates::State& state,
                                                      const std::string& key) {
    const auto found = state.find(key);
    if (found == state.end()) return std::nullopt;
    return found->second;
}

}  // namespace stampede::test
