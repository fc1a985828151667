#pragma once

#include <chrono>

namespace engine {

// Where the frame loop takes real time from: the wall clock in the window, a virtual
// clock that only moves when told to in headless runs and tests.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since some fixed start.
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
  public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
  public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0.0;
};

}  // namespace engine
