// What the coming frames are needed for (World::StateNeeds, World::RoutineNeeds), and
// that leaving out the frames nothing needs wakes every routine in the frame, and at
// the clock, that stepping every frame does.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameNeeds.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNever = FrameNeed::kNever;

// Has no Update, so once started it asks for no frames itself and any need seen comes from the
// routine it hosts.
class Host : public Behaviour {};

// An Update that keeps time itself (the default answer) or says what it would do.
class Updating : public Behaviour {
  public:
    // Left empty, WhenIdle falls back to the base class answer, which counts as needing the next
    // frame to act.
    std::optional<IdleUpdate> idle;

  protected:
    void Update() override {}
    IdleUpdate WhenIdle() const override { return idle.value_or(Behaviour::WhenIdle()); }
};

// The defaults mean nothing is needed, so a case lists just what it expects: {false, 3} is scaled
// time 3 with no real time, and {} is no need at all.
struct Need {
    bool next = false;
    double scaled = kNever;
    double real = kNever;
};

void ExpectNeed(const FrameNeed& actual, const Need& expected, const char* which) {
    EXPECT_EQ(actual.nextFrame, expected.next) << which;
    EXPECT_DOUBLE_EQ(actual.scaledTime, expected.scaled) << which;
    EXPECT_DOUBLE_EQ(actual.realTime, expected.real) << which;
}

TEST(FrameNeedsTest, EachWaitAsksForTheFrameItWakesIn) {
    TaskSource<int> pending;
    struct Case {
        const char* name;
        // The time comes in as a parameter because a coroutine copies its parameters into its own
        // frame and can still use them after it has been suspended.
        std::function<Routine(double now)> body;
        Need act, redraw;
    } cases[] = {
        {"seconds", [](double) -> Routine { co_await WaitSeconds(2); }, {false, 1 + 2}, {}},
        {"real seconds",
         [](double) -> Routine { co_await WaitRealSeconds(0.75); },
         {false, kNever, 1 + 0.75},
         {}},
        {"next frame", [](double) -> Routine { co_await NextFrame(); }, {true}, {}},
        {"a condition",
         [](double) -> Routine { co_await WaitUntil([] { return false; }); },
         {true},
         {}},
        {"a frame that only redraws",
         [](double) -> Routine { co_await NextFrame().OnlyRedraws(); },
         {},
         {true}},
        {"frames that redraw until a moment, then act",
         [](double now) -> Routine { co_await NextFrame().OnlyRedrawsBefore(now + 0.5); },
         {false, 1 + 0.5},
         {true}},
        {"a redraw that catches up from the clock",
         [](double now) -> Routine {
             // The short wait would end at 1.005, but a redraw that may be skipped until 1.5 asks
             // for nothing earlier than 1.5, and it asks for no acting frame.
             co_await WaitSeconds(0.005).OnlyRedraws().SkippableUntil(now + 0.5);
         },
         {},
         {false, 1 + 0.5}},
        {"frames that redraw until the end of a fade",
         [](double now) -> Routine { co_await NextFrame().SkippableUntil(now + 0.25); },
         {false, 1 + 0.25},
         {}},
        {"a task others complete", [&](double) -> Routine { co_await pending.GetTask(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // Starting at 1 rather than 0 tells a moment on the clock from a length of time: a wait of
        // 2 seconds must come back as 3.
        world.clock.time = world.clock.unscaledTime = 1;
        Host* host = world.CreateObject("Host")->AddComponent<Host>();
        world.Step(0);  // nothing else waits: the host has started
        host->StartRoutine(c.body(world.clock.time));
        // No step lies between starting the routine and this line, so the body must already have
        // reached its wait for the needs to be known.
        const FrameNeeds needs = world.RoutineNeeds();
        ExpectNeed(needs.act, c.act, "act");
        ExpectNeed(needs.redraw, c.redraw, "redraw");
    }
}

TEST(FrameNeedsTest, ACompletedTaskWakesItsRoutineInTheNextFrame) {
    World world;
    TaskSource<int> source;
    // The task is passed as an argument so that it lives in the coroutine's frame; the lambda
    // itself is gone at the end of this statement.
    world.CreateObject("Host")->AddComponent<Host>()->StartRoutine(
        [](Task<int> t) -> Routine { co_await t; }(source.GetTask()));
    world.Step(kFrame);
    EXPECT_FALSE(world.RoutineNeeds().act.Any()) << "nothing to wake it yet";
    source.SetResult(7);
    EXPECT_TRUE(world.RoutineNeeds().act.nextFrame);
}

TEST(FrameNeedsTest, UpdatesAskForFramesByWhatTheyWouldDo) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        // Whether a frame is needed to change state (act) or just to show a change (look). An
        // Update that only redraws asks for the second without the first.
        bool act, look;
    } cases[] = {
        {"no Update of its own", [](GameObject& o) { o.AddComponent<Host>(); }, false, false},
        {"an Update that says nothing", [](GameObject& o) { o.AddComponent<Updating>(); }, true,
         false},
        {"an Update that would change nothing",
         [](GameObject& o) { o.AddComponent<Updating>()->idle = IdleUpdate::Nothing; }, false,
         false},
        {"an Update that only redraws",
         [](GameObject& o) { o.AddComponent<Updating>()->idle = IdleUpdate::Redraw; }, false, true},
        {"an Update on a disabled behaviour",
         [](GameObject& o) { o.AddComponent<Updating>()->SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        c.add(*world.CreateObject("Object"));
        world.Step(kFrame);  // Start, and a first Update
        world.Step(kFrame);
        const FrameNeeds needs = world.StateNeeds();
        EXPECT_EQ(needs.act.nextFrame, c.act);
        EXPECT_EQ(needs.look.nextFrame, c.look);
    }
}

TEST(FrameNeedsTest, ABehaviourAboutToStartNeedsTheNextFrame) {
    World world;
    world.CreateObject("Later")->AddComponent<Host>();
    world.CreateObject("Hidden")->AddComponent<Host>()->SetEnabled(false);
    // The need comes from "Later" alone. After one step it has started, while "Hidden" is still
    // waiting to be enabled and asks for nothing.
    EXPECT_TRUE(world.StateNeeds().act.nextFrame);
    world.Step(kFrame);
    EXPECT_FALSE(world.StateNeeds().act.Any()) << "one disabled before its first frame waits";
}

struct Wake {
    int64_t frame;
    double time;
    double unscaledTime;
    // Compares the doubles exactly, so skipped frames must leave both clocks with the very values
    // that stepping gives, not merely close ones.
    bool operator==(const Wake&) const = default;
};

// A routine that waits in turn for each wait a scene asks for, and where it woke.
std::vector<Wake> WakesOf(bool skip, float timeScale) {
    World world;
    world.clock.timeScale = timeScale;
    std::vector<Wake> wakes;
    auto note = [&] {
        wakes.push_back({world.clock.frameCount, world.clock.time, world.clock.unscaledTime});
    };
    // The coroutine reaches note through this closure, so the closure has to be a named local that
    // outlives the routine's last wake.
    auto body = [&]() -> Routine {
        co_await WaitSeconds(1);
        note();
        co_await WaitRealSeconds(0.7);
        note();
        co_await WaitSeconds(0);
        note();
        for (int i = 0; i < 3; ++i) co_await NextFrame();
        note();
        co_await WaitSeconds(2.5);
        note();
    };
    world.CreateObject("Host")->AddComponent<Host>()->StartRoutine(body());
    // The limit counts skipped frames too. At half speed the waits take 1 / 0.5 + 0.7 + 2.5 / 0.5
    // = 7.7 seconds, about 462 frames, so 1000 leaves room while still ending a run that hangs.
    for (int frame = 0; frame < 1000 && world.RunningRoutineCount() > 0;) {
        if (skip) {
            FrameNeeds needs = world.StateNeeds();
            // State and routines are asked separately and their needs merged, because a frame may
            // be left out only if neither has to act in it. Redraws are not counted, as they wake
            // nothing here.
            needs.act.Add(world.RoutineNeeds().act);
            const FrameScan scan =
                ScanFrames(world.clock, kFrame, needs.act, {}, [&](const Clock&) { return true; });
            // The idle count stops short of the frame that is needed, so that frame is still run
            // in full by the Step below.
            world.SkipFrames(scan.idle, kFrame);
            frame += static_cast<int>(scan.idle);
        }
        world.Step(kFrame);
        ++frame;
    }
    // Adds where the run ended to the five wakes of the routine, so a run that goes on a frame too
    // long is noticed as well.
    note();
    return wakes;
}

TEST(FrameNeedsTest, LeavingOutFramesNothingNeedsWakesRoutinesWhereEveryFrameDoes) {
    for (float timeScale : {1.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(timeScale);
        const std::vector<Wake> every = WakesOf(false, timeScale);
        // Five notes and the final one. Without this check, two runs that both got stuck could
        // compare equal and pass.
        ASSERT_EQ(every.size(), 6u);
        EXPECT_EQ(WakesOf(true, timeScale), every);
    }
}

TEST(FrameNeedsTest, AScanStopsWhereItsBudgetEnds) {
    World world;
    FrameNeed never;
    int asked = 0;
    // The callback is asked before a frame is counted as idle: it agrees ten times and refuses the
    // eleventh, so the scan ends at 10 with no frame found.
    const FrameScan scan =
        ScanFrames(world.clock, kFrame, never, never, [&](const Clock&) { return ++asked <= 10; });
    EXPECT_EQ(scan.next, FrameScan::Next::None);
    EXPECT_EQ(scan.idle, 10);
    FrameNeed soon;
    // Frames end at 1/60, 2/60 and 3/60 of a second. The first two fall short of the moment, and
    // the third is reported as Light because the need was passed as the second one.
    soon.AtRealTime(3 * kFrame);
    const FrameScan light =
        ScanFrames(world.clock, kFrame, never, soon, [](const Clock&) { return true; });
    EXPECT_EQ(light.next, FrameScan::Next::Light);
    EXPECT_EQ(light.idle, 2) << "the third frame reaches the moment";
}

}  // namespace
}  // namespace engine
