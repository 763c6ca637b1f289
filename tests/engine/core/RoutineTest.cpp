/*
 * Drives routines, background tasks and wake-up times through a World stepped by hand, and checks
 * when each resumes, what stops it and whether its frame is freed. The fixture owns the World,
 * gives routines an owner through MakeHost, and advances it in frames of a sixtieth of a second,
 * so that waits turn into exact frame numbers. A routine runs up to its first wait when it is
 * started and goes on only in a later Step, so the tests start, step and then compare. Guard's
 * count is shared by the whole process, so a leaked frame would also upset the tests that follow.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Host : public Behaviour {};

// Counts live instances, to see that stopped routines free their frames.
struct Guard {
    // A Guard is a local of a coroutine body, so it is counted out only when the body ends or its
    // suspended frame is destroyed.
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

class RoutineTest : public ::testing::Test {
  protected:
    Host* MakeHost(const std::string& name = "Host") {
        return world.CreateObject(name)->AddComponent<Host>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    World world;
};

struct TimingCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    float timeScale;
    bool real;
    int64_t resumeFrame;  // -1: never within the test
};

class RoutineTimingTest : public RoutineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTimingTest, HalfASecondAndTwoFramesAtSixtyFramesPerSecond) {
    const auto& c = GetParam();
    world.clock.timeScale = c.timeScale;
    Step();  // frame 1: the routine starts here, at time 1/60
    // -1 means both "not resumed yet" here and "never" in the table, so one comparison serves
    // every case.
    int64_t resumed = -1;
    // A coroutine lambda reads its captures through the lambda object, not from its own frame. The
    // body must therefore stay in scope as long as the routine may resume, which is why these
    // tests keep it in a local.
    auto body = [&]() -> Routine {
        if (c.real)
            co_await WaitRealSeconds(0.5);
        else
            co_await WaitSeconds(0.5);
        co_await NextFrame();
        co_await NextFrame();
        resumed = world.clock.frameCount;
    };
    MakeHost()->StartRoutine(body());
    // Two seconds of frames are plenty for the cases that resume; the bound ends the loop for the
    // one that never does.
    for (int i = 0; i < 120 && resumed < 0; ++i) Step();
    // 0.5 s is 30 frames after frame 1, then two more frames.
    EXPECT_EQ(resumed, c.resumeFrame);
}

// The expected frame is 1 for the start, plus the frames that make up half a second, plus 2. That
// is 1 + 30 + 2 = 33 at normal speed; at double speed 15 frames are enough, so 1 + 15 + 2 = 18. A
// real-time wait ignores the time scale and still gives 33 with game time stopped.
INSTANTIATE_TEST_SUITE_P(Clock, RoutineTimingTest,
                         ::testing::Values(TimingCase{"scaled", 1, false, 33},
                                           TimingCase{"real_with_time_stopped", 0, true, 33},
                                           TimingCase{"scaled_with_time_stopped", 0, false, -1},
                                           TimingCase{"scaled_at_double_speed", 2, false, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitZeroStillWaitsAFrameAndRunsAtOnceUntilItsFirstWait) {
    std::vector<int64_t> marks;
    auto body = [&]() -> Routine {
        marks.push_back(world.clock.frameCount);
        co_await WaitSeconds(0);
        marks.push_back(world.clock.frameCount);
    };
    Step();
    // The first mark is set inside this call, before any further Step.
    MakeHost()->StartRoutine(body());
    EXPECT_EQ(marks, (std::vector<int64_t>{1}));
    Step();
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineTest, StopsWithItsOwnerAndFreesNestedFrames) {
    // The parent awaits the child, so the child's frame has to go with the parent's. Each holds a
    // Guard, which is why the count must drop from 2 to 0.
    auto child = []() -> Routine {
        Guard g;
        co_await WaitSeconds(100);
    };
    auto parent = [&]() -> Routine {
        Guard g;
        co_await child();
    };
    struct Stop {
        const char* what;
        std::function<void(Host*, RoutineHandle)> act;
    };
    std::vector<Stop> stops = {
        {"deactivate", [](Host* h, RoutineHandle) { h->Object().SetActive(false); }},
        {"disable", [](Host* h, RoutineHandle) { h->SetEnabled(false); }},
        {"destroy", [&](Host* h, RoutineHandle) { world.Destroy(&h->Object()); }},
        {"stop", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }},
        {"stop all", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }},
    };
    for (auto& s : stops) {
        // A new host for each way of stopping, since the one before may be inactive, disabled or
        // destroyed by now.
        Host* host = MakeHost(s.what);
        RoutineHandle handle = host->StartRoutine(parent());
        Step();
        ASSERT_TRUE(handle.IsRunning()) << s.what;
        ASSERT_EQ(Guard::alive, 2) << s.what;
        s.act(host, handle);
        // The checks come a whole frame after the stop, so they don't require frames to be freed
        // at the moment of the call.
        Step();
        EXPECT_FALSE(handle.IsRunning()) << s.what;
        EXPECT_EQ(Guard::alive, 0) << s.what;
        EXPECT_EQ(world.RunningRoutineCount(), 0) << s.what;
    }
    // A stale handle is harmless.
    RoutineHandle stale;
    EXPECT_FALSE(stale.IsRunning());
}

// A coroutine's frame can't be destroyed while its body is running, so a stop from inside takes
// effect at the next wait. The flag shows the body went on that far, and the Guard count shows the
// frame was freed afterwards.
TEST_F(RoutineTest, RoutineMayStopItselfOrItsOwner) {
    Host* host = MakeHost();
    bool after = false;
    auto body = [&]() -> Routine {
        Guard g;
        co_await NextFrame();
        host->Object().SetActive(false);  // stops this very routine
        after = true;                     // the rest of this step still runs
        co_await NextFrame();
        ADD_FAILURE() << "resumed after being stopped";
    };
    host->StartRoutine(body());
    Step(3);
    EXPECT_TRUE(after);
    EXPECT_EQ(Guard::alive, 0);
}

// The order list records each resumption. The inner body runs twice, once on its own and awaited
// through its handle, once nested in the outer routine, so "inner" appears twice.
TEST_F(RoutineTest, AwaitsRoutinesHandlesTasksAndConditions) {
    Host* host = MakeHost();
    std::vector<std::string> order;
    auto inner = [&]() -> Routine {
        co_await WaitSeconds(0.1);
        order.push_back("inner");
    };
    RoutineHandle other = host->StartRoutine(inner());
    bool flag = false;
    const auto mainThread = std::this_thread::get_id();
    auto outer = [&]() -> Routine {
        co_await other;
        order.push_back("after handle");
        co_await inner();
        order.push_back("after nested");
        Task<int> task = world.RunAsync<int>([] { return 41 + 1; });
        int value = co_await task;
        // The work may run on another thread, but the routine that awaits it has to resume on the
        // thread that steps the world.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        order.push_back("task " + std::to_string(value));
        co_await WaitUntil([&] { return flag; });
        order.push_back("condition");
    };
    host->StartRoutine(outer());
    // The limit keeps a routine that never resumes from hanging the test.
    for (int i = 0; i < 200 && order.size() < 6; ++i) {
        Step();
        // Set only once the other five entries are in, so the condition starts out false and the
        // routine really has to wait for it.
        if (order.size() == 5) flag = true;
        // Frames pass here much faster than real time, so the worker is given a moment to finish
        // before the frame limit runs out.
        if (world.HasPendingAsyncWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "after handle", "inner", "after nested",
                                               "task 42", "condition"}));
}

TEST_F(RoutineTest, TaskThenRunsOnTheMainThreadThroughTheFrameQueue) {
    int got = 0;
    Task<int> task = world.RunAsync<int>([] { return 7; });
    task.Then([&](const int& v) { got = v; });
    while (!task.IsDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Checked after the sleep and before the Step: the worker has probably finished by now,
        // yet the callback must not have run.
        EXPECT_EQ(got, 0) << "nothing completes outside the frame loop";
        Step();
    }
    EXPECT_EQ(got, 7);
}

// The exception must not leave Step: the world has to catch it, end the routine and log the text.
// The capture is made first so that it sees the error.
TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    LogCapture logs;
    auto body = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken row");
    };
    RoutineHandle h = MakeHost()->StartRoutine(body());
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(logs.ContainsAt(LogLevel::Error, "Routine stopped by an exception: broken row"));
}

TEST_F(RoutineTest, NextWakeupDelayPointsAtTheEarliestTimedWait) {
    EXPECT_FALSE(world.NextWakeupDelay().has_value());
    Host* host = MakeHost();
    Step();  // the host has started: nothing but the routines below waits
    auto body = []() -> Routine { co_await WaitSeconds(2); };
    auto real = []() -> Routine { co_await WaitRealSeconds(0.75); };
    host->StartRoutine(body());
    host->StartRoutine(real());
    ASSERT_TRUE(world.NextWakeupDelay().has_value());
    // The earlier of the two waits, 2 s of game time and 0.75 s of real time.
    EXPECT_NEAR(*world.NextWakeupDelay(), 0.75, 1e-9);
    world.clock.timeScale = 4;
    // A quarter of a real second at scale 4 moves game time by 1 s. The game-time wait has 1 s
    // left, or 0.25 real seconds, and now comes before the real-time wait, which has 0.5 s left.
    world.Step(0.25);
    EXPECT_NEAR(*world.NextWakeupDelay(), 0.25, 1e-9) << "time runs four times faster now";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Start is still owed to this behaviour but can't run while it is disabled. Counting it as pending
// would ask for frames that have nothing to do.
TEST(WorldWakeupTest, ADisabledBehaviourWaitingForStartDoesNotKeepTheWorldBusy) {
    World world;
    world.CreateObject("Hidden")->AddComponent<Host>()->SetEnabled(false);
    world.Step(1.0 / 60);
    EXPECT_FALSE(world.NextWakeupDelay().has_value());
}

}  // namespace
}  // namespace engine
