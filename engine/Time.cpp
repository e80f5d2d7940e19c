#include "engine/Time.h"

#include "engine/Runtime.h"

namespace engine {
namespace {
TimeState& state() { return Runtime::current().time(); }
}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return state().inFixedStep ? state().fixedTime : state().time; }
float Time::deltaTime() {
    return static_cast<float>(state().inFixedStep ? state().fixedDeltaTime : state().deltaTime);
}
float Time::fixedDeltaTime() { return static_cast<float>(state().fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(state().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
double Time::realtimeAsDouble() { return state().realtimeSinceStartup; }
float Time::smoothDeltaTime() { return static_cast<float>(state().smoothDeltaTime); }
float Time::timeScale() { return static_cast<float>(state().timeScale); }
void Time::setTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0 : scale; }
float Time::maximumDeltaTime() { return static_cast<float>(state().maximumDeltaTime); }
unsigned long long Time::frameCount() { return state().frameCount; }

}  // namespace engine
