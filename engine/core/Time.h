#pragma once

namespace engine {

// Game time as the game reads it. Frame time is scaled by the time scale; "real" values
// are not. Inside a fixed step, deltaTime() answers the fixed step length.
class Time {
  public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since start-up.
    double time() const { return time_; }
    // Real seconds since start-up, not scaled.
    double realtimeSinceStartup() const { return realtime_; }
    // Real seconds the physics steps have covered (each counts its length over the time
    // scale): a clock that moves in whole steps, the same at every frame rate.
    double stepRealtime() const { return stepRealtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Seconds of game time per physics step.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 1e-5f ? seconds : 1e-5f; }
    // Longest real frame the loop accounts for; longer stalls are cut to this.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    long frameCount() const { return frameCount_; }
    long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

  private:
    friend class Scene;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    double stepRealtime_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    long frameCount_ = 0;
    long fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
