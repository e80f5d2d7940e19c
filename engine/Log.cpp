#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LoggerState {
    std::mutex mutex;
    std::map<int, Logger::Listener> listeners;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Warning;
    bool stderrEnabled = true;
};

LoggerState& state() {
    static LoggerState instance;
    return instance;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Logger::write(LogLevel level, std::string_view message) {
    const std::string line(message);
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(state().mutex);
        if (state().stderrEnabled && level >= state().stderrLevel) {
            std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
        }
        for (const auto& [id, listener] : state().listeners) listeners.push_back(listener);
    }
    // Outside the lock: a listener may log in turn.
    for (const auto& listener : listeners) listener(level, line);
}

int Logger::addListener(Listener listener) {
    std::lock_guard lock(state().mutex);
    const int id = state().nextId++;
    state().listeners.emplace(id, std::move(listener));
    return id;
}

void Logger::removeListener(int id) {
    std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}

Subscription Logger::subscribe(Listener listener) {
    const int id = addListener(std::move(listener));
    return Subscription([id] { removeListener(id); });
}

void Logger::setStderrLevel(LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = minimum;
}

void Logger::setStderrEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().stderrEnabled = enabled;
}

bool Logger::stderrEnabled() {
    std::lock_guard lock(state().mutex);
    return state().stderrEnabled;
}

}  // namespace engine
