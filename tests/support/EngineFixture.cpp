#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/StaticState.h"
#include "platform/bullet/BulletPhysics.h"

namespace stampede::test {

LogCapture::LogCapture()
    : listening_(engine::Logger::subscribe([this](engine::LogLevel level, const std::string& text) {
          std::lock_guard lock(mutex_);
          lines_.push_back({level, text});
      })) {}

LogCapture::~LogCapture() = default;

std::vector<std::string> LogCapture::filter(bool (*keep)(engine::LogLevel)) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const Line& line : lines_) {
        if (keep(line.level)) result.push_back(line.text);
    }
    return result;
}

std::vector<std::string> LogCapture::debug() const {
    return filter([](engine::LogLevel level) { return level != engine::LogLevel::Error; });
}

std::vector<std::string> LogCapture::warnings() const {
    return filter([](engine::LogLevel level) { return level == engine::LogLevel::Warning; });
}

std::vector<std::string> LogCapture::errors() const {
    return filter([](engine::LogLevel level) { return level == engine::LogLevel::Error; });
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(part) != std::string::npos; });
}

bool LogCapture::containsError(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos;
    });
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void EngineFixture::SetUp() {
    stderrWasEnabled_ = engine::Logger::stderrEnabled();
    engine::Logger::setStderrEnabled(false);
    log_ = std::make_unique<LogCapture>();
    engine::StaticState::resetAll();
    engine::RuntimeOptions options = runtimeOptions();
    // Real physics in every test, as in the game.
    if (!options.physics) options.physics = platform::makeBulletPhysics();
    runtime_ = std::make_unique<engine::Runtime>(std::move(options));
}

void EngineFixture::TearDown() {
    // The objects' OnDisable/OnDestroy run while the static state is intact.
    runtime_.reset();
    engine::StaticState::resetAll();
    log_.reset();
    engine::Logger::setStderrEnabled(stderrWasEnabled_);
}

void EngineFixture::shutDownRuntime() { runtime_.reset(); }

engine::Scene& EngineFixture::loadScene(const std::string& name, engine::SceneBuilder builder) {
    runtime_->registerScene(name, std::move(builder));
    runtime_->loadFirstScene(name);
    return *runtime_->activeScene();
}

void EngineFixture::registerScene(const std::string& name, engine::SceneBuilder builder) {
    runtime_->registerScene(name, std::move(builder));
}

void EngineFixture::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) runtime_->tick(dt);
}

void EngineFixture::advance(double seconds, double dt) {
    if (dt <= 0.0) dt = kFrame;
    double left = seconds;
    // A tiny tolerance so 0.25 s at 1/8 s is two frames, not three.
    while (left > 1e-9) {
        const double frame = std::min(dt, left);
        runtime_->tick(frame);
        left -= frame;
    }
}

}  // namespace stampede::test
