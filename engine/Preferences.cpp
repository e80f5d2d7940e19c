#include "engine/Preferences.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/TraceListener.h"

namespace engine {
namespace {

PreferenceBackend& backend() { return Runtime::current().preferences(); }

// The open groups, and what they wrote, told when the outermost one ends.
int openGroups = 0;
std::vector<std::pair<std::string, std::optional<PreferenceValue>>> untold;

void tell(const std::string& key, const PreferenceValue* value) {
    for (TraceListener* listener : Runtime::current().traceListeners())
        listener->preferenceWritten(key, value);
}

void written(const std::string& key, const PreferenceValue* value) {
    if (openGroups > 0) {
        untold.emplace_back(key, value != nullptr ? std::optional(*value) : std::nullopt);
        return;
    }
    tell(key, value);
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

Preferences::Group::Group() {
    if (openGroups++ == 0) backend().beginGroup();
}

Preferences::Group::~Group() {
    if (--openGroups > 0) return;
    backend().endGroup();
    for (const auto& [key, value] : std::exchange(untold, {})) tell(key, value ? &*value : nullptr);
}

}  // namespace engine
