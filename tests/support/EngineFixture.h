#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace stampede::test {

// Collects every log line written while it lives (from any thread).
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Debug console lines (debug and warning levels), and error log lines.
    std::vector<std::string> debug() const;
    std::vector<std::string> warnings() const;
    std::vector<std::string> errors() const;
    std::vector<Line> lines() const;

    // True when some line of the level (any level when omitted) contains `part`.
    bool contains(std::string_view part) const;
    bool containsError(std::string_view part) const;
    void clear();

private:
    std::vector<std::string> filter(bool (*keep)(engine::LogLevel)) const;

    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    // Last, so it ends before the lines it writes to go.
    engine::Subscription listening_;
};

// A fresh engine per test: a Runtime with in-memory preferences, static state
// reset before and after, stderr quiet, and every log line captured.
//   class MyTest : public stampede::test::EngineFixture {};
//   TEST_F(MyTest, ...) { loadScene("S", [](engine::Scene&) {...}); step(3); }
class EngineFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

protected:
    void SetUp() override;
    void TearDown() override;

    // Override to give the Runtime other options (a seed, a backend...).
    virtual engine::RuntimeOptions runtimeOptions() { return {}; }

    engine::Runtime& runtime() { return *runtime_; }
    LogCapture& log() { return *log_; }

    // Registers `builder` as `name` and loads it at once (its Awakes have run
    // on return; Starts come with the next frame).
    engine::Scene& loadScene(const std::string& name, engine::SceneBuilder builder);
    // Registers a scene without loading it, for SceneManager::LoadScene.
    void registerScene(const std::string& name, engine::SceneBuilder builder);

    // Runs `frames` frames of `dt` real seconds each.
    void step(int frames = 1, double dt = kFrame);
    // Runs frames of `dt` until `seconds` of real time have passed (the last
    // frame is shortened so the total is exact).
    void advance(double seconds, double dt = kFrame);

    // Destroys the Runtime now (every object's OnDisable/OnDestroy runs);
    // TearDown then only resets the static state.
    void shutDownRuntime();

    // The debug and error log lines captured so far.
    std::vector<std::string> debugLines() const { return log_->debug(); }
    std::vector<std::string> errorLines() const { return log_->errors(); }

private:
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
    bool stderrWasEnabled_ = true;
};

}  // namespace stampede::test
