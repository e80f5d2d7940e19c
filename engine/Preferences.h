#pragma once

#include <string>

#include "engine/PreferenceBackend.h"

namespace engine {

// The persistent key-value store. Every set is written through to the
// backend at once.
struct Preferences {
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // docs/decisions.md, "A purchase and a win are saved whole".
    // While one lives, the sets and deletes of the store are saved together
    // when it ends: all of them, or none if the game dies first. Groups
    // may nest; the outermost one saves. What is written is told to trace
    // listeners once it is saved.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };
};

}  // namespace engine
