#pragma once

namespace engine {

// The frame clock. The caller of the frame loop supplies each frame's real
// duration (measured on the desktop, fixed in tests and the scenario runner),
// so everything below is deterministic for a given sequence of frames.
struct TimeState {
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double smoothDeltaTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    unsigned long long frameCount = 0;
    bool inFixedStep = false;
};

struct Time {
    // Scaled game time at the start of the frame (the fixed time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    // Scaled frame duration (fixedDeltaTime inside FixedUpdate).
    static float deltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float smoothDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float maximumDeltaTime();
    static unsigned long long frameCount();
};

}  // namespace engine
