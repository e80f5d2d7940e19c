#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Subscription.h"
#include "engine/TraceListener.h"

namespace {

std::vector<std::string> heard;

engine::Subscription listen(const char* name) {
    return engine::Logger::subscribe([name](engine::LogLevel, const std::string& text) {
        heard.push_back(std::string(name) + ": " + text);
    });
}

TEST(EngineSubscription, AListenerHearsUntilItsTokenGoesAndAMovedTokenStaysOneRegistration) {
    heard.clear();
    engine::Subscription kept;
    {
        engine::Subscription first = listen("A");
        engine::Logger::write(engine::LogLevel::Debug, "one");
        kept = std::move(first);
    }
    engine::Logger::write(engine::LogLevel::Debug, "two");
    kept = listen("B");  // the old registration ends when a new one takes its place
    engine::Logger::write(engine::LogLevel::Debug, "three");
    kept.reset();
    kept.reset();
    EXPECT_FALSE(kept.active());
    engine::Logger::write(engine::LogLevel::Debug, "four");
    EXPECT_EQ(heard, (std::vector<std::string>{"A: one", "A: two", "B: three"}));
}

struct SceneNames : engine::TraceListener {
    std::vector<std::string> loaded;
    void sceneLoaded(const std::string& name) override { loaded.push_back(name); }
};

TEST(EngineSubscription, ATraceTokenThatOutlivesItsRuntimeEndsQuietly) {
    SceneNames names;
    engine::Subscription token;
    {
        engine::Runtime runtime;
        runtime.registerScene("Menu", [](engine::Scene&) {});
        token = runtime.subscribeTrace(names);
        runtime.loadFirstScene("Menu");
    }
    token.reset();  // the runtime is gone: nothing to remove it from
    EXPECT_EQ(names.loaded, std::vector<std::string>{"Menu"});
}

}  // namespace
