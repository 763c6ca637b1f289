#pragma once
// A world without a window, for tests and the command-line player. It owns the
// world, its UI runtime, an in-memory preference store and fake device services,
// and drives frames by hand with a fixed frame time. Taps and drags go through the
// real Input → EventSystem route, the same path touches take. Before each frame it
// lets the worker threads finish what they are doing, so a load asked for in one frame
// is back in the next and every run of a scene is the same.
//
//   HeadlessWorld w;
//   w.RegisterScene("Library", BuildLibrary);
//   w.LoadScene("Library");
//   ASSERT_TRUE(w.Tap("Canvas/Shelf/Book0"));
//   w.FastForward(30);
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDeviceServices.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

struct HeadlessOptions {
    double frameTime = 1.0 / 60;
    // The content folder to read assets from; none when empty.
    std::filesystem::path contentRoot;
    // A store to use instead of the world's own in-memory one (a tool that plays on
    // a real data folder passes its SQLite store); it must outlive the world.
    PreferenceStore* prefs = nullptr;
    // Off for a test that holds background work back on purpose (a gated download) and
    // steps frames while it waits.
    bool waitForWorkers = true;
};

class HeadlessWorld {
  public:
    HeadlessWorld() : HeadlessWorld(HeadlessOptions{}) {}
    explicit HeadlessWorld(HeadlessOptions options);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& world() { return *worldPtr; }
    UiRuntime& Ui() { return *ui; }
    Input& GetInput() { return ui->GetInput(); }
    EventSystem& Events() { return ui->Events(); }
    MemoryPreferenceStore& Prefs() { return prefs; }
    FakeDeviceServices& Device() { return device; }
    ContentFolder* Content() { return content.get(); }
    // Every message logged since the world was made.
    LogCapture& Logs() { return logs; }

    double frameTime() const { return fixedFrame; }

    // How the frames of this world went: every Step is one run in full; RunUntilSkipping
    // also runs light frames and leaves frames out.
    struct FrameCounts {
        int64_t full = 0;
        int64_t light = 0;
        int64_t leftOut = 0;
    };
    const FrameCounts& Frames() const { return frames; }

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder) {
        worldPtr->RegisterScene(std::move(name), std::move(builder));
    }
    // Replaces the scene at once and steps one frame (Start, first Update, layout).
    bool LoadScene(std::string_view name);
    // Loads the way the game does (World::LoadSceneAsync), stepping fixed frames
    // until the new scene is active; false when it did not finish within maxSeconds.
    bool LoadSceneAsync(std::string_view name, double maxSeconds = 10);

    // --- time ---
    void Step(int frames = 1);
    // Fixed frames until at least the given game time has passed.
    void StepSeconds(double seconds);
    // Jumps from wake-up to wake-up (World::NextWakeupDelay): each step is one frame
    // whose delta is the delay (at least one fixed frame), until maxSeconds have
    // passed or nothing waits any more. Returns the seconds advanced.
    double FastForward(double maxSeconds);
    // FastForward that checks done() before each step and stops as soon as it holds.
    // Answers done(); false also when nothing waits any more or maxSeconds passed.
    bool FastForwardUntil(const std::function<bool()>& done, double maxSeconds);
    // Fixed frames until done() holds (checked before each frame) or maxSeconds
    // passed; returns done().
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // RunUntil that leaves out the frames nothing needs (FrameNeeds.h): the clock moves
    // over them as it would, nothing else runs, so what game code sees is, frame for
    // frame, what RunUntil leaves. done() is checked after each frame that runs in full,
    // so it must ask what game code sees, not what is only drawn.
    bool RunUntilSkipping(const std::function<bool()>& done, double maxSeconds,
                          FrameSkip skip = FrameSkip::Idle);

    // --- objects ---
    GameObject* Find(std::string_view path) const { return worldPtr->Find(path); }
    // The component on the object at path, or null (logged) when either is missing.
    template <typename T>
    T* Widget(std::string_view path) const {
        GameObject* o = Find(path);
        T* t = o ? o->GetComponent<T>() : nullptr;
        if (!t) LogWarning("Widget '{}': {}", path, o ? "no such component" : "not found");
        return t;
    }

    // --- input (each call steps the frames it needs) ---
    // Presses and releases at the centre of the widget. False, with a message in
    // LastInputError() and the log, when it is missing, inactive, or something else
    // takes the touch there.
    bool Tap(std::string_view path);
    // Press and release at a canvas point; false when no raycast target is there.
    bool TapPoint(Vec2 point);
    // Press at from, move to `to` over `frames` frames, release.
    bool Drag(std::string_view fromPath, Vec2 to, int frames = 10);
    bool Drag(Vec2 from, Vec2 to, int frames = 10);
    // Queues typed text for the next frame and steps it.
    void TypeText(std::string_view utf8);
    // Key down in one frame, up in the next.
    void PressKey(Key key);
    const std::string& LastInputError() const { return lastInputError; }

    // The canvas point a tap on the widget would use, or nullopt (the reason is in
    // LastInputError(); nothing is logged).
    std::optional<Vec2> TapPointOf(std::string_view path);

  private:
    // One frame of dt seconds, once the workers are done.
    void Frame(double dt);
    bool JumpWakeups(const std::function<bool()>& done, double maxSeconds, double& elapsed);
    // What the world, this world's input and its store need of the coming frames.
    FrameNeeds Needs();
    bool Fail(std::string message);
    void QueuePointer(PointerPhase phase, Vec2 position);

    // Order matters: the log capture sees everything, the stores outlive the world.
    LogCapture logs;
    MemoryPreferenceStore prefs;
    PreferenceStore* store = nullptr;  // the one the world commits: prefs or the caller's
    FakeDeviceServices device;
    std::unique_ptr<ContentFolder> content;
    std::unique_ptr<World> worldPtr;
    std::unique_ptr<UiRuntime> ui;
    double fixedFrame;
    bool waitForWorkers;
    std::string lastInputError;
    FrameCounts frames;
};

}  // namespace engine
