#include "ads/Admob_LogHelper.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/Registry.h"

namespace stampede {
namespace {

template <class Observer>
struct Observers {
    int nextId = 1;
    std::vector<std::pair<int, Observer>> list;

    int add(Observer observer) {
        list.emplace_back(nextId, std::move(observer));
        return nextId++;
    }
    void remove(int id) {
        std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
    }
    template <class... Args>
    void tell(const Args&... args) const {
        // Copy: an observer may remove itself while being told.
        const auto current = list;
        for (const auto& [id, observer] : current) observer(args...);
    }
};

Observers<Admob_LogHelper::Observer>& observers() {
    static Observers<Admob_LogHelper::Observer> instance;
    return instance;
}

Observers<Logging::Observer>& lineObservers() {
    static Observers<Logging::Observer> instance;
    return instance;
}

std::map<std::string, int>& counts() {
    static std::map<std::string, int> instance;
    return instance;
}

int total = 0;

}  // namespace

void Admob_LogHelper::LogSender(AdmobEvents Log) {
    if (auto name = analyticsName(Log)) LogGAEvent(*name);
}

void Admob_LogHelper::LogGAEvent(const std::string& log) {
    ++counts()[log];
    ++total;
    observers().tell(log);
}

void Admob_LogHelper::MissionOrLevelStartedEventLog(const std::string&, int) {}
void Admob_LogHelper::MissionOrLevelFailEventLog(const std::string&, int) {}
void Admob_LogHelper::MissionOrLevelCompletedEventLog(const std::string&, int) {}

int Admob_LogHelper::addObserver(Observer observer) { return observers().add(std::move(observer)); }
void Admob_LogHelper::removeObserver(int id) { observers().remove(id); }

int Admob_LogHelper::sentCount(const std::string& name) {
    const auto it = counts().find(name);
    return it == counts().end() ? 0 : it->second;
}

int Admob_LogHelper::sentTotal() { return total; }

void Admob_LogHelper::resetCounts() {
    counts().clear();
    total = 0;
}

void Logging::Log(std::string_view message) {
    if (!lineObservers().list.empty()) lineObservers().tell(std::string(message));
}
int Logging::addObserver(Observer observer) { return lineObservers().add(std::move(observer)); }
void Logging::removeObserver(int id) { lineObservers().remove(id); }

ENGINE_REGISTER_AS(Admob_LogHelper, "Admob_LogHelper") {
    cls.staticReset(&Admob_LogHelper::resetCounts);
    cls.base<engine::Behaviour>()
        .staticOperation("LogSender", &Admob_LogHelper::LogSender)
        .staticOperation(
            "LogGAEvent", +[](std::string log) { Admob_LogHelper::LogGAEvent(log); })
        .staticOperation(
            "MissionOrLevelStartedEventLog",
            +[](std::string mode, int level) { Admob_LogHelper::MissionOrLevelStartedEventLog(mode, level); })
        .staticOperation(
            "MissionOrLevelFailEventLog",
            +[](std::string mode, int level) { Admob_LogHelper::MissionOrLevelFailEventLog(mode, level); })
        .staticOperation(
            "MissionOrLevelCompletedEventLog",
            +[](std::string mode, int level) {
                Admob_LogHelper::MissionOrLevelCompletedEventLog(mode, level);
            })
        .staticProperty("sentTotal", &Admob_LogHelper::sentTotal);
}

}  // namespace stampede
