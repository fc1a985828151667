#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine::services {

// Results handed from any thread to the main thread, which runs them in the order they
// were posted when it drains the queue.
class MainThreadQueue {
  public:
    void post(std::function<void()> task);
    // Runs what was posted before the call; what those tasks post waits for the next drain.
    void drain();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine::services
