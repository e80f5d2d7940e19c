#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Subscription.h"

namespace engine {

enum class LogLevel { Debug, Warning, Error };

// The engine's two sinks: the debug console (Debug, Warning) and the error
// log (Error). By default both go to stderr above a minimum level; listeners
// (test captures, the trace) see every line.
class Logger {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, std::string_view message);
    static int addListener(Listener listener);
    static void removeListener(int id);
    // The listener hears every line until the returned token goes.
    [[nodiscard]] static Subscription subscribe(Listener listener);
    static void setStderrLevel(LogLevel minimum);
    static void setStderrEnabled(bool enabled);
    static bool stderrEnabled();
};

struct Debug {
    static void Log(std::string_view message) { Logger::write(LogLevel::Debug, message); }
    static void LogWarning(std::string_view message) { Logger::write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Logger::write(LogLevel::Error, message); }
};

}  // namespace engine
