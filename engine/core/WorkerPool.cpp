/*
 * Runs queued jobs on a fixed set of threads, first in, first out. Run appends a job and wakes one
 * thread; each thread sits in Loop, taking jobs under the one mutex and running them outside it,
 * so a long job does not hold up Run or Busy.
 */
#include "engine/core/WorkerPool.h"

namespace engine {

WorkerPool::WorkerPool(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
}

void WorkerPool::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

int WorkerPool::Busy() {
    std::lock_guard lock(mutex);
    return static_cast<int>(jobs.size()) + running;
}

bool WorkerPool::WaitIdle(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, patience, [this] { return jobs.empty() && running == 0; });
}

void WorkerPool::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Tests the queue instead of `stopping`, so the threads drain it before they leave.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            // Counted under the same lock as the pop, so Busy and WaitIdle never miss a job
            // between the two.
            ++running;
        }
        job();
        job = nullptr;  // what it held goes before the pool counts it finished
        std::lock_guard lock(mutex);
        if (--running == 0 && jobs.empty()) idle.notify_all();
    }
}

}  // namespace engine
