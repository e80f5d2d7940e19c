#include "engine/Preferences.h"

#include "engine/Runtime.h"
#include "engine/TraceListener.h"

namespace engine {
namespace {

PreferenceBackend& backend() { return Runtime::current().preferences(); }

void written(const std::string& key, const PreferenceValue* value) {
    for (TraceListener* listener : Runtime::current().traceListeners())
        listener->preferenceWritten(key, value);
}

}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
    const auto stored = backend().read(key);
    // A key that holds the other type reads as absent.
    if (stored && std::holds_alternative<std::int32_t>(*stored)) return std::get<std::int32_t>(*stored);
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    const PreferenceValue stored = static_cast<std::int32_t>(value);
    backend().write(key, stored);
    written(key, &stored);
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    const auto stored = backend().read(key);
    if (stored && std::holds_alternative<float>(*stored)) return std::get<float>(*stored);
    return defaultValue;
}

void Preferences::SetFloat(const std::string& key, float value) {
    const PreferenceValue stored = value;
    backend().write(key, stored);
    written(key, &stored);
}

bool Preferences::HasKey(const std::string& key) { return backend().read(key).has_value(); }

void Preferences::DeleteKey(const std::string& key) {
    backend().remove(key);
    written(key, nullptr);
}

void Preferences::DeleteAll() { backend().removeAll(); }

void Preferences::Save() { backend().flush(); }

}  // namespace engine
