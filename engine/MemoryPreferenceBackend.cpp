#include "engine/MemoryPreferenceBackend.h"

namespace engine {

std::optional<PreferenceValue> MemoryPreferenceBackend::read(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceBackend::write(const std::string& key, const PreferenceValue& value) {
    values_[key] = value;
}

void MemoryPreferenceBackend::remove(const std::string& key) { values_.erase(key); }

void MemoryPreferenceBackend::removeAll() { values_.clear(); }

}  // namespace engine
