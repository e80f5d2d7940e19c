#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// A stored preference is either an int or a float; the store keeps the type.
using PreferenceValue = std::variant<std::int32_t, float>;

// Where preferences live. The default backend is the SQLite file in the
// user's data directory; tests use the in-memory one.
class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;

    virtual std::optional<PreferenceValue> read(const std::string& key) = 0;
    // Returns only once the value is durable for this backend.
    virtual void write(const std::string& key, const PreferenceValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void removeAll() = 0;
    virtual void flush() = 0;
    // The changes made between these reach permanent storage together, all
    // of them or none: a purchase never charges without giving, nor gives
    // without charging. Reads in between see them. Never nested here.
    virtual void beginGroup() {}
    virtual void endGroup() {}
    // Whether the latest write or removal reached permanent storage. A
    // backend that keeps everything in memory by design says yes.
    virtual bool lastChangeSaved() const { return true; }
};

}  // namespace engine
