#include "ads/Admob_LogHelper.h"

#include <map>
#include <utility>
#include <vector>

#include "ads/AdRegistration.h"
#include "engine/Registry.h"

namespace stampede {
namespace {

struct Observers {
    int nextId = 1;
    std::vector<std::pair<int, Admob_LogHelper::Observer>> list;
};

Observers& observers() {
    static Observers instance;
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
    // Copy: an observer may remove itself while being told.
    const auto current = observers().list;
    for (const auto& [id, observer] : current) observer(log);
}

void Admob_LogHelper::MissionOrLevelStartedEventLog(const std::string&, int) {}
void Admob_LogHelper::MissionOrLevelFailEventLog(const std::string&, int) {}
void Admob_LogHelper::MissionOrLevelCompletedEventLog(const std::string&, int) {}

int Admob_LogHelper::addObserver(Observer observer) {
    const int id = observers().nextId++;
    observers().list.emplace_back(id, std::move(observer));
    return id;
}

void Admob_LogHelper::removeObserver(int id) {
    std::erase_if(observers().list, [id](const auto& entry) { return entry.first == id; });
}

int Admob_LogHelper::sentCount(const std::string& name) {
    const auto it = counts().find(name);
    return it == counts().end() ? 0 : it->second;
}

int Admob_LogHelper::sentTotal() { return total; }

void Admob_LogHelper::resetCounts() {
    counts().clear();
    total = 0;
}

void Logging::Log(std::string_view) {}

ENGINE_STATIC_RESET { Admob_LogHelper::resetCounts(); }

ENGINE_REGISTER(Admob_LogHelper) {
    registerAdEnums();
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
