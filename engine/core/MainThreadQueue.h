#pragma once
// Continuations posted from any thread, run by the frame loop on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(fn));
    }
    // Runs what was posted before the call; posts made while draining wait a frame.
    int Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(pending);
        }
        for (auto& fn : batch) fn();
        return static_cast<int>(batch.size());
    }
    bool Empty() {
        std::lock_guard lock(mutex);
        return pending.empty();
    }

  private:
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace engine
