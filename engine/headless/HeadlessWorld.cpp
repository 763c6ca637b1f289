/*
 * Drives a World frame by frame without a window and feeds it input as a player would. Stepping,
 * fast-forwarding, taps and drags all end in Frame, which lets the workers finish and then runs
 * one full World step; only RunUntilSkipping also moves the clock by light or left-out frames.
 * Input calls queue an event and then step, so the event is handled inside a normal frame. Failed
 * input calls leave their reason in lastInputError, which the next tap or drag clears.
 */
#include "engine/headless/HeadlessWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Slack for rounding in sums and quotients of frame times: a quotient a hair above 6 still means 6
// frames, and a budget used up but for rounding gets no extra frame.
constexpr double kTimeEpsilon = 1e-9;
// Far longer than any load of a test or a scripted run takes; past it something is
// stuck, and the run goes on (and logs it) rather than hanging.
constexpr double kWorkerPatienceSeconds = 10;

// Walks up from object, so a widget's child counts as the widget. A null ancestor gives false,
// because the loop ends before null is compared.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

// A frame time of zero or less falls back to 1/60, since StepSeconds divides by it and the run
// loops advance by it.
HeadlessWorld::HeadlessWorld(HeadlessOptions options)
    : fixedFrame(options.frameTime > 0 ? options.frameTime : 1.0 / 60),
      waitForWorkers(options.waitForWorkers) {
    if (!options.contentRoot.empty())
        content = std::make_unique<ContentFolder>(options.contentRoot);
    worldPtr = std::make_unique<World>();
    store = options.prefs ? options.prefs : &prefs;
    worldPtr->services.prefs = store;
    // The writes of a frame are committed together at its end, as in the game.
    worldPtr->AddSystem(FramePhase::AfterFrame, [s = store] { s->Commit(); });
    worldPtr->services.device = &device;
    worldPtr->services.content = content.get();
    ui = std::make_unique<UiRuntime>(*worldPtr);
}

HeadlessWorld::~HeadlessWorld() {
    // The runtime detaches from the world before the world tears its objects down.
    ui.reset();
    // Must go while the store is alive: the after-frame commit runs once more as the world is torn
    // down.
    worldPtr.reset();
}

bool HeadlessWorld::LoadScene(std::string_view name) {
    if (!worldPtr->LoadSceneNow(name)) return false;
    Step();
    return true;
}

// An unknown name never completes, so it costs the whole budget: 10 s at 1/60 is about 600 frames
// before false.
bool HeadlessWorld::LoadSceneAsync(std::string_view name, double maxSeconds) {
    AsyncOperation load = worldPtr->LoadSceneAsync(name);
    return RunUntil([&] { return load.isDone(); }, maxSeconds);
}

// The wait comes before the step so that finished work is already in the main-thread queue when
// the step drains it.
void HeadlessWorld::Frame(double dt) {
    if (waitForWorkers) worldPtr->WaitForWorkers(kWorkerPatienceSeconds);
    worldPtr->Step(dt);
    ++frames.full;
}

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame(fixedFrame);
}

// Rounds up and runs at least one frame: at 1/60, 0.04 s is 2.4 frames and becomes 3, and 0 s
// becomes 1.
void HeadlessWorld::StepSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / fixedFrame - kTimeEpsilon));
    Step(std::max(1, frames));
}

double HeadlessWorld::FastForward(double maxSeconds) {
    double elapsed = 0;
    JumpWakeups([] { return false; }, maxSeconds, elapsed);
    return elapsed;
}

bool HeadlessWorld::FastForwardUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0;
    return JumpWakeups(done, maxSeconds, elapsed);
}

// Adds the time advanced to elapsed, which FastForward returns even when the budget or the waits
// run out.
bool HeadlessWorld::JumpWakeups(const std::function<bool()>& done, double maxSeconds,
                                double& elapsed) {
    while (!done()) {
        if (elapsed + kTimeEpsilon >= maxSeconds) return false;
        std::optional<double> delay = worldPtr->NextWakeupDelay();
        if (!delay) return false;
        // A delay of 0 still moves one fixed frame, and a 5 s delay with 2 s left is cut to 2 s,
        // so the budget is not overrun.
        double dt = std::min(std::max(fixedFrame, *delay), maxSeconds - elapsed);
        Frame(dt);
        elapsed += dt;
    }
    return true;
}

bool HeadlessWorld::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0;
    while (!done()) {
        if (elapsed + kTimeEpsilon >= maxSeconds) return false;
        Step();
        elapsed += fixedFrame;
    }
    return true;
}

FrameNeeds HeadlessWorld::Needs() {
    FrameNeeds needs = worldPtr->StateNeeds();
    // Queued input and uncommitted writes are handled only by a full step, so either one forces
    // the next frame to run in full.
    if (!ui->GetInput().Idle() || store->HasPendingCommit()) needs.act.Next();
    return needs;
}

bool HeadlessWorld::RunUntilSkipping(const std::function<bool()>& done, double maxSeconds,
                                     FrameSkip skip) {
    World& w = *worldPtr;
    double elapsed = 0;
    // RunUntil's budget, frame by frame: a frame runs while it is not used up.
    auto another = [&](const Clock&) {
        if (elapsed + kTimeEpsilon >= maxSeconds) return false;
        elapsed += fixedFrame;
        return true;
    };
    while (!done()) {
        // Only a frame that runs in full changes what else needs frames.
        const FrameNeeds state = Needs();
        for (;;) {
            // Asked again on each pass, because a light frame resumes routines that only redraw
            // and so changes what they wait for.
            const FrameNeeds routines = w.RoutineNeeds();
            FrameNeed full = state.act;
            full.Add(routines.act);
            FrameNeed light = state.look;
            light.Add(routines.redraw);
            // In Idle mode frames that only redraw run in full, so no light need remains.
            if (skip == FrameSkip::Idle) {
                full.Add(light);
                light = {};
            }
            const FrameScan scan = ScanFrames(w.clock, fixedFrame, full, light, another);
            w.SkipFrames(scan.idle, fixedFrame);
            frames.leftOut += scan.idle;
            if (scan.next == FrameScan::Next::None) {
                // No full step follows to bring the layout up to date after light frames, so it is
                // done before returning.
                w.CatchUpRedraws();
                return false;
            }
            if (scan.next == FrameScan::Next::Full) break;
            w.StepRedraws(fixedFrame);
            ++frames.light;
        }
        Frame(fixedFrame);
    }
    return true;
}

// Returns false so that callers can log, record and return in one statement. The message is logged
// before it is moved from.
bool HeadlessWorld::Fail(std::string message) {
    LogWarning(message);
    lastInputError = std::move(message);
    return false;
}

// Every event uses pointer id 0, so down, move and up belong to one touch.
void HeadlessWorld::QueuePointer(PointerPhase phase, Vec2 position) {
    PointerInput p;
    p.pointerId = 0;
    p.phase = phase;
    p.position = position;
    GetInput().QueuePointer(p);
}

std::optional<Vec2> HeadlessWorld::TapPointOf(std::string_view path) {
    GameObject* target = Find(path);
    if (!target) {
        lastInputError = fmt::format("'{}' not found", path);
        return std::nullopt;
    }
    if (!target->activeInHierarchy()) {
        lastInputError = fmt::format("'{}' is not active", path);
        return std::nullopt;
    }
    const RectTransform* rect = RectOf(*target);
    if (!rect) {
        lastInputError = fmt::format("'{}' has no RectTransform", path);
        return std::nullopt;
    }
    // Must precede WorldRect, or changes made since the last layout would give an old centre.
    ui->RunLayout();  // rects as the player would see them now
    return rect->WorldRect().Center();
}

bool HeadlessWorld::Tap(std::string_view path) {
    lastInputError.clear();
    std::optional<Vec2> point = TapPointOf(path);
    if (!point) return Fail(fmt::format("Tap: {}", lastInputError));
    // Resolved before the tap: a click may rename, move or destroy the widget.
    WeakRef<GameObject> target = Find(path);
    // Found before the press, while the widgets are still as they were when the point was
    // computed.
    GameObject* hit = Events().RaycastObject(*point);
    bool onTarget = hit && IsAncestorOrSelf(target.Get(), hit);
    // Copied as text because the steps below may destroy the object that was hit.
    std::string hitPath = hit ? hit->Path() : "";
    // The touch happens either way: what lies on top takes it, as on a device.
    QueuePointer(PointerPhase::Down, *point);
    // Gives the press a frame of its own before the release is queued.
    Step();
    QueuePointer(PointerPhase::Up, *point);
    Step();
    if (!hit)
        return Fail(
            fmt::format("Tap '{}': nothing takes touches at ({}, {})", path, point->x, point->y));
    if (!onTarget)
        return Fail(
            fmt::format("Tap '{}': '{}' is on top at ({}, {})", path, hitPath, point->x, point->y));
    return true;
}

bool HeadlessWorld::TapPoint(Vec2 point) {
    lastInputError.clear();
    ui->RunLayout();
    GameObject* hit = Events().RaycastObject(point);
    QueuePointer(PointerPhase::Down, point);
    Step();
    QueuePointer(PointerPhase::Up, point);
    Step();
    if (!hit)
        return Fail(
            fmt::format("TapPoint ({}, {}): nothing takes touches there", point.x, point.y));
    return true;
}

bool HeadlessWorld::Drag(std::string_view fromPath, Vec2 to, int frames) {
    lastInputError.clear();
    std::optional<Vec2> from = TapPointOf(fromPath);
    if (!from) return Fail(fmt::format("Drag: {}", lastInputError));
    // Only the start point carries over: whatever lies on top there takes the drag, even if it is
    // not the named widget.
    return Drag(*from, to, frames);
}

bool HeadlessWorld::Drag(Vec2 from, Vec2 to, int frames) {
    lastInputError.clear();
    ui->RunLayout();
    GameObject* hit = Events().RaycastObject(from);
    frames = std::max(1, frames);
    QueuePointer(PointerPhase::Down, from);
    Step();
    // With 4 frames the moves land at 1/4, 1/2, 3/4 and exactly at the end point; press and
    // release add two more frames.
    for (int i = 1; i <= frames; ++i) {
        QueuePointer(PointerPhase::Move,
                     Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
    QueuePointer(PointerPhase::Up, to);
    Step();
    if (!hit)
        return Fail(fmt::format("Drag from ({}, {}): nothing takes touches there", from.x, from.y));
    return true;
}

void HeadlessWorld::TypeText(std::string_view utf8) {
    GetInput().QueueText(std::string(utf8));
    Step();
}

// The key stays down for one whole frame, so code that checks for a held key can see it.
void HeadlessWorld::PressKey(Key key) {
    GetInput().QueueKey({key, KeyPhase::Down});
    Step();
    GetInput().QueueKey({key, KeyPhase::Up});
    Step();
}

}  // namespace engine
