#pragma once
// Frame time as game code reads it. The world loop owns the values; during a
// fixed step deltaTime() reads the fixed step, as physics code expects.
namespace fc {

struct TimeState {
    double time = 0.0;  // scaled time since start
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;  // scaled time at the last scene load
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedTime = 0.0;
};

class Time {
public:
    static float deltaTime() { return s().inFixedStep ? s().fixedDeltaTime : s().deltaTime; }
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
    static float fixedDeltaTime() { return s().fixedDeltaTime; }
    static void setFixedDeltaTime(float v) { s().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    static float timeScale() { return s().timeScale; }
    static void setTimeScale(float v) { s().timeScale = v < 0.0f ? 0.0f : v; }
    static int frameCount() { return s().frameCount; }
    static float time() { return static_cast<float>(s().inFixedStep ? s().fixedTime : s().time); }
    static double timeAsDouble() { return s().time; }
    static float unscaledTime() { return static_cast<float>(s().unscaledTime); }
    static float timeSinceLevelLoad() { return static_cast<float>(s().time - s().levelLoadTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s().realtime); }
    static float fixedTime() { return static_cast<float>(s().fixedTime); }

    static TimeState& s() { return state_; }

private:
    static inline TimeState state_{};
};

}  // namespace fc
