#pragma once

#include <map>

#include "engine/PreferenceBackend.h"

namespace engine {

// Preferences kept in memory only: for tests and throw-away runs.
class MemoryPreferenceBackend final : public PreferenceBackend {
public:
    std::optional<PreferenceValue> read(const std::string& key) override;
    void write(const std::string& key, const PreferenceValue& value) override;
    void remove(const std::string& key) override;
    void removeAll() override;
    void flush() override {}

    const std::map<std::string, PreferenceValue>& contents() const { return values_; }

private:
    std::map<std::string, PreferenceValue> values_;
};

}  // namespace engine
