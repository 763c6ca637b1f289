/*
 * Checks that waiting for a WorkerPool to go idle covers jobs queued by other jobs, and gives up
 * at its time limit while a job is stuck.
 */
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {
namespace {

using std::chrono::milliseconds;

TEST(WorkerPoolTest, WaitIdleAnswersOnceEveryJobAndTheJobsItQueuedAreDone) {
    WorkerPool pool(2);
    std::atomic<int> done = 0;
    for (int i = 0; i < 20; ++i)
        pool.Run([&] {
            pool.Run([&] { ++done; });
            ++done;
        });
    EXPECT_TRUE(pool.WaitIdle(milliseconds(60'000)));
    // Twenty outer jobs and the one each of them queued.
    EXPECT_EQ(done, 40);
    EXPECT_EQ(pool.Busy(), 0);
    EXPECT_TRUE(pool.WaitIdle(milliseconds(0)));  // nothing to wait for
}

TEST(WorkerPoolTest, WaitIdleGivesUpOnAStuckJob) {
    WorkerPool pool(1);
    std::mutex mutex;
    std::condition_variable wake;
    bool open = false;
    pool.Run([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return open; });
    });
    pool.Run([] {});
    EXPECT_FALSE(pool.WaitIdle(milliseconds(10)));
    // One job blocks the only worker and the other is still queued; both count as busy.
    EXPECT_EQ(pool.Busy(), 2);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    wake.notify_all();
    EXPECT_TRUE(pool.WaitIdle(milliseconds(60'000)));
}

}  // namespace
}  // namespace engine
