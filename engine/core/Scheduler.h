#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// Calls made later: after a delay in game time, or at the next physics step before that
// step's physics. A call belongs to a component: it is dropped when the component is
// destroyed, and a next-step continuation also when the component's node is inactive.
class Scheduler {
  public:
    using Callback = std::function<void()>;
    using Id = std::uint64_t;

    Id invoke(Component& owner, double delaySeconds, Callback callback);
    Id nextFixedStep(Component& owner, Callback callback);
    void cancel(Id id);
    // Every pending call of the component, delayed and continuations alike.
    void cancelAll(const Component& owner);
    bool isInvoking(const Component& owner) const;

    // Called by the scene.
    void runDue(double gameTime);
    void runFixedContinuations();
    void setTime(double gameTime) { now_ = gameTime; }

  private:
    struct Entry {
        Id id;
        Ref<Component> owner;
        double due;
        Callback callback;
    };
    std::vector<Entry> delayed_;
    std::vector<Entry> continuations_;
    Id nextId_ = 1;
    double now_ = 0.0;
};

}  // namespace engine
