#pragma once
// The world owns every object, the clock, the scenes and the routines, and runs the
// frame. Frame order (the same with a window and without one):
//   input systems → main-thread queue → scene activation → Start → Update →
//   routines whose wait is over → animation systems → deferred destruction →
//   end-of-frame systems (layout) → after-frame systems
// Rendering happens after Step returns. The world knows nothing of storage: whoever
// owns the preference store (the app, the headless world, a test) adds its commit as
// an after-frame system, so the writes of a frame are committed together.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameNeeds.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Task.h"
#include "engine/core/WeakRef.h"
#include "engine/core/WorkerPool.h"

namespace engine {

class PreferenceStore;
class DeviceServices;
class DataFolder;
class ContentFolder;
class Input;
class EventSystem;
class AudioBackend;
class PurchaseService;
class AdService;
class ConsentService;

// AfterFrame systems run last in every frame and once more when the world goes, after
// its objects' OnDestroy.
enum class FramePhase { Input, Animate, EndOfFrame, AfterFrame };

// Non-owning pointers to the services the game reads; the app or the test sets them.
struct Services {
    PreferenceStore* prefs = nullptr;
    DeviceServices* device = nullptr;
    DataFolder* data = nullptr;
    ContentFolder* content = nullptr;
    Input* input = nullptr;         // raw input of the frame
    EventSystem* events = nullptr;  // routes pointer input to widgets
    AudioBackend* audio = nullptr;  // music and sound output
    // The platform's in-app purchase service.
    PurchaseService* purchases = nullptr;
    // Rewarded ads (none: ads are off), and the player's consent to advertising.
    AdService* ads = nullptr;
    ConsentService* consent = nullptr;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world (one at a time). Managers reach services through it.
    static World& Current();
    static World* CurrentOrNull();

    Clock clock;
    Services services;

    // --- objects ---
    // A new object under parent, or under the active scene's root when parent is null.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, GameObject* parent, std::string name = "");
    // Deferred to the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Moves the object's root to the persistent root, which survives scene loads.
    void DontDestroyOnLoad(GameObject* object);
    GameObject& SceneRoot() { return *sceneRoot; }
    GameObject& PersistentRoot() { return *persistentRoot; }
    // Searches the scene, then the persistent objects, by "/"-separated path.
    GameObject* Find(std::string_view path) const;

    // --- scenes ---
    // Adds a scene to the build list. `path` is the build list entry
    // ("Scenes/Library.scene"); defaults to "Scenes/<name>.scene".
    void RegisterScene(std::string name, SceneBuilder builder, std::string path = "");
    int SceneCountInBuildSettings() const { return scenes.Count(); }
    // "" when the index is out of range.
    std::string ScenePathByBuildIndex(int index) const;
    int BuildIndexOf(std::string_view name) const;
    const std::string& ActiveSceneName() const { return scenes.ActiveName(); }
    int ActiveSceneBuildIndex() const { return BuildIndexOf(ActiveSceneName()); }
    // Asynchronous load by name; an unknown name logs an error and never completes.
    AsyncOperation LoadSceneAsync(std::string_view name);
    AsyncOperation LoadSceneAsync(int buildIndex);
    // Replaces the scene at once (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    int sceneLoadFrames = 2;  // frames a load spends before its scene activates

    // --- frame ---
    void Step(double realSeconds);
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);
    // Runs the after-frame systems at once, so the preference store's owner commits it:
    // when the game pauses or quits, or before something outside the game may hear of
    // a change that must not be lost.
    void FlushStores();

    // --- frames left out (FrameNeeds.h) ---
    // What everything but the routines needs of the coming frames: scene loads,
    // behaviours about to start, background work, Updates (Behaviour::WhenIdle) and
    // the reports added with AddFrameNeeds. It can change only in frames that run in
    // full. Once something needs the next frame in full the rest is not asked, so the
    // other needs are then incomplete. It remembers the behaviours whose Update only
    // redraws, for the light frames that follow (StepRedraws).
    FrameNeeds StateNeeds();
    // What the waiting routines need of the coming frames.
    FrameNeeds RoutineNeeds() const;
    // Whatever else changes over frames (the animation runtime, a frame loop's input)
    // reports its needs here. `light` runs in the light frames that follow a report,
    // for what it said it needs only to show; `skipped` hears of frames left out, for
    // what it still counts in them.
    int AddFrameNeeds(std::function<void(FrameNeeds&)> report, std::function<void()> light = {},
                      std::function<void(int64_t frames)> skipped = {});
    void RemoveFrameNeeds(int id);
    // Moves the clock over `count` frames of `realSeconds` exactly as that many Steps
    // would, and runs nothing but the `skipped` part of the AddFrameNeeds reports and
    // the next-frame waits that only redraw and may be left out (they catch up, as the
    // last of those frames would have them: RoutineScheduler::CatchUpSkipped): for
    // frames nothing needs.
    void SkipFrames(int64_t count, double realSeconds);
    // A light frame, for what only needs frames to show: the clock moves as in Step,
    // the Updates that only redraw (as StateNeeds found them) run, then the routine
    // wake-ups that only redraw (WakeEffect::Redraw), then the light part of each
    // AddFrameNeeds report (what the animation runtime found only shows), in the
    // frame's order; nothing else does. The end-of-frame systems (layout) catch up once
    // at the start of the next Step, or at CatchUpRedraws.
    void StepRedraws(double realSeconds);
    void CatchUpRedraws();
    // Frames left out changed what shows (a pose caught up with in SkipFrames): the
    // end-of-frame systems catch up as after light frames.
    void RedrawLater() { redrawsToCatchUp = true; }

    // --- routines ---
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Behaviour* owner);
    bool IsRoutineRunning(uint64_t id) const;
    int RunningRoutineCount() const;
    // Real seconds until the earliest timed wake-up: 0 when something waits for the
    // next frame, a condition, a scene load or background work; nullopt when nothing
    // waits at all.
    std::optional<double> NextWakeupDelay() const;

    // --- threads ---
    void Post(std::function<void()> fn) { queue->Post(std::move(fn)); }
    // Runs work on a worker thread; the task completes on the main thread.
    template <typename T>
    Task<T> RunAsync(std::function<T()> work) {
        TaskSource<T> source;
        auto q = queue;
        workers->Run([work = std::move(work), source, q]() mutable {
            auto value = std::make_shared<T>(work());
            q->Post([source, value] { source.SetResult(std::move(*value)); });
        });
        return source.GetTask();
    }
    bool HasPendingAsyncWork() const;
    // Jobs queued or running on the worker threads.
    int BusyWorkers() const { return workers->Busy(); }
    // Blocks until the worker threads are idle, their results queued for the next
    // frame, or `maxSeconds` passed (logged). A run that steps game time faster than
    // real time calls it before each frame, so every load lands on the frame after it
    // was asked for, however fast the machine is.
    bool WaitForWorkers(double maxSeconds);

    int BehaviourCount() const;

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneLoader;
    friend void detail::SuspendCurrent(std::coroutine_handle<>, RoutineWait);
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    void RunSystems(FramePhase phase);
    void RunStarts();
    // A behaviour waits for its Start and can start in the next frame.
    bool StartsPending() const;
    void RunUpdates();
    void ProcessDestroyQueue();
    // The old scene's objects go, completely (SceneLoader, before the new one).
    void ClearScene();
    // Builds a scene under the root with the root inactive, then awakes it.
    void BuildScene(const SceneBuilder& builder);
    void DestroyNow(GameObject* object);
    void FinishDestroy(GameObject* object);
    void DestroyComponentNow(Component* component);

    // Behaviour bookkeeping used by GameObject.
    void OnBehaviourEnabled(Behaviour* b);
    void OnBehaviourDisabled(Behaviour* b);
    // A behaviour becomes active and enabled: into the update list (and the start
    // list before its first frame), then OnEnable.
    void EnableBehaviour(Behaviour& b);
    // The OnDisable side of a behaviour that was enabled: out of the update list, its
    // routines stopped, then OnDisable.
    void DisableBehaviour(Behaviour& b);
    // A behaviour that is being destroyed: disabled when it was enabled, then
    // OnDestroy when it was awoken.
    void TearDown(Behaviour& b);

    std::unique_ptr<GameObject> sceneRoot;
    std::unique_ptr<GameObject> persistentRoot;
    std::unique_ptr<GameObject> stagingRoot;  // inactive; templates build here
    GameObject* buildingRoot = nullptr;       // scene being built, if any
    SceneLoader scenes;

    std::vector<Behaviour*> live;  // enabled behaviours; nulls compacted each frame
    int liveNulls = 0;
    std::vector<WeakRef<Behaviour>> pendingStart;  // each behaviour once, until it starts
    bool startsMayRun = false;                     // something was enabled since RunStarts
    std::vector<WeakRef<GameObject>> destroyObjects;
    std::vector<WeakRef<Component>> destroyComponents;

    RoutineScheduler routines;

    std::vector<System> systems;
    int nextSystemId = 1;
    struct NeedReport {
        int id;
        std::function<void(FrameNeeds&)> report;
        std::function<void()> light;
        std::function<void(int64_t)> skipped;
    };
    std::vector<NeedReport> needReports;
    bool redrawsToCatchUp = false;                  // light frames ran since the last end of frame
    std::vector<WeakRef<Behaviour>> redrawUpdates;  // what StateNeeds found only redraws

    std::shared_ptr<MainThreadQueue> queue;
    std::unique_ptr<WorkerPool> workers;
};

// Shorthands for behaviours and managers.
inline void Destroy(GameObject* object) {
    World::Current().Destroy(object);
}
inline void Destroy(Component* component) {
    World::Current().Destroy(component);
}

}  // namespace engine
