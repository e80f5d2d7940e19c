#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace stampede::test {

// An ordered record of what happened ("A.Awake", "B.Update", ...).
class CallLog {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    // The entries so far, leaving the log empty.
    std::vector<std::string> take() { return std::exchange(entries_, {}); }
    void clear() { entries_.clear(); }
    std::size_t count(const std::string& entry) const {
        return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
    }

private:
    std::vector<std::string> entries_;
};

// A behaviour that writes each lifecycle call it receives to a CallLog as
// "<name>.<Callback>" and can be given something to do in any of them:
//   auto& p = go.AddComponent<Probe>(log, "A");
//   p.on("Update", [&] { engine::Object::Destroy(&other); });
// The Probe's own counts are kept even when the log is cleared.
class Probe : public engine::Behaviour {
public:
    Probe(CallLog& log, std::string name) : log_(&log), name_(std::move(name)) {}

    Probe& on(const std::string& callback, std::function<void()> action) {
        actions_[callback] = std::move(action);
        return *this;
    }
    int count(const std::string& callback) const {
        auto it = counts_.find(callback);
        return it == counts_.end() ? 0 : it->second;
    }
    const std::string& name() const { return name_; }

protected:
    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void FixedUpdate() override { record("FixedUpdate"); }
    void Update() override { record("Update"); }
    void LateUpdate() override { record("LateUpdate"); }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }

    void record(const std::string& callback) {
        ++counts_[callback];
        log_->add(name_ + "." + callback);
        if (auto it = actions_.find(callback); it != actions_.end() && it->second) {
            auto action = it->second;  // the action may replace itself
            action();
        }
    }

private:
    CallLog* log_;
    std::string name_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::function<void()>> actions_;
};

}  // namespace stampede::test
