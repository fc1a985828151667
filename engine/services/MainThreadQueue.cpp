/*
 * Keeps one task list under a mutex that is held to add, swap or look, but not while a task runs.
 */
#include "engine/services/MainThreadQueue.h"

namespace engine::services {

void MainThreadQueue::post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    // Taking the whole list out lets the tasks run unlocked, so a task may itself call post()
    // without a deadlock.
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(mutex_);
        due.swap(tasks_);
    }
    for (auto& task : due) task();
}

bool MainThreadQueue::empty() const {
    const std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace engine::services
