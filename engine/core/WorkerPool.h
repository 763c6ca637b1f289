#pragma once
// A few background threads for I/O and decoding. Jobs never touch game state; they
// hand their results back through the main-thread queue.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
  public:
    explicit WorkerPool(int threads = 2);
    ~WorkerPool();  // finishes queued jobs, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(std::function<void()> job);
    // Jobs queued or running.
    int Busy();
    // Blocks until no job is queued or running (a job's result is posted before it
    // counts as finished), or until `patience` has passed; answers whether it is idle.
    bool WaitIdle(std::chrono::milliseconds patience);

  private:
    void Loop();
    std::mutex mutex;
    std::condition_variable wake;  // a job was queued, or the pool stops
    std::condition_variable idle;  // the last job finished
    std::deque<std::function<void()>> jobs;
    int running = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace engine
