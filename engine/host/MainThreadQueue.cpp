/*
 * Passes callables from posting threads to one draining thread: the mutex guards just the task
 * list, which a drain swaps out whole and then runs unlocked, so a running task can post again
 * without deadlock.
 */
#include "host/MainThreadQueue.h"

#include <exception>

#include "base/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    // Calling an empty std::function would throw std::bad_function_call during the drain.
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    // Returns before the swap, so what a running task has posted stays queued.
    if (draining_) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    draining_ = true;
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            engineLog(std::string("main-thread task failed: ") + e.what());
        } catch (...) {
            engineLog("main-thread task failed");
        }
    }
    draining_ = false;
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

}  // namespace engine
