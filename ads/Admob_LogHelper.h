#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/AdmobEvents.h"
#include "engine/Component.h"

namespace stampede {

// The ad layer's event sink. It turns an event into its analytics name and
// hands it to the analytics hook, to which no service is attached; observers
// (the scenario runner, tests) can listen in and the sink counts what it sent.
class Admob_LogHelper : public engine::Behaviour {
public:
    using Observer = std::function<void(const std::string& name)>;

    static void LogSender(AdmobEvents Log);
    static void LogGAEvent(const std::string& log);

    // Level-progress hooks for an analytics service; none is attached.
    static void MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber);
    static void MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber);
    static void MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber);

    static int addObserver(Observer observer);
    static void removeObserver(int id);
    // How often each analytics name was handed to the hook since the last
    // static reset.
    static int sentCount(const std::string& name);
    static int sentTotal();
    static void resetCounts();
};

// Scoped observer for tests.
class AnalyticsObserverScope {
public:
    explicit AnalyticsObserverScope(Admob_LogHelper::Observer observer)
        : id_(Admob_LogHelper::addObserver(std::move(observer))) {}
    ~AnalyticsObserverScope() { Admob_LogHelper::removeObserver(id_); }
    AnalyticsObserverScope(const AnalyticsObserverScope&) = delete;
    AnalyticsObserverScope& operator=(const AnalyticsObserverScope&) = delete;

private:
    int id_;
};

// The ad layer's debug-line sink ("QV >> ", "ZT >> " lines): it keeps
// nothing, but observers (the trace, tests) can listen in.
struct Logging {
    using Observer = std::function<void(const std::string& line)>;
    static void Log(std::string_view message);
    static int addObserver(Observer observer);
    static void removeObserver(int id);
};

// Scoped debug-line observer for tests.
class LoggingObserverScope {
public:
    explicit LoggingObserverScope(Logging::Observer observer)
        : id_(Logging::addObserver(std::move(observer))) {}
    ~LoggingObserverScope() { Logging::removeObserver(id_); }
    LoggingObserverScope(const LoggingObserverScope&) = delete;
    LoggingObserverScope& operator=(const LoggingObserverScope&) = delete;

private:
    int id_;
};

}  // namespace stampede
