/*
 * Runs the frame loop and governs the lifetime of game objects, which hang in three trees: the
 * scene, the persistent one and an inactive staging one. Destroy only marks and queues;
 * ProcessDestroyQueue tears down and frees late in the frame. An enabled behaviour joins the live
 * list and, until it has started, pendingStart; RunStarts and RunUpdates work from these. Scene
 * loads go through the loader, which calls back into ClearScene and BuildScene. StateNeeds and
 * RoutineNeeds report what the next frame requires, while SkipFrames and StepRedraws advance the
 * clock without a full Step.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Set by the constructor and cleared at the end of the destructor; the awaiter hooks below find
// the world through it.
World* currentWorld = nullptr;
}  // namespace

World::World()
    : sceneRoot(std::make_unique<GameObject>(*this, "")),
      persistentRoot(std::make_unique<GameObject>(*this, "DontDestroyOnLoad")),
      stagingRoot(std::make_unique<GameObject>(*this, "Staging")),
      scenes(*this),
      routines(clock),
      queue(std::make_shared<MainThreadQueue>()),
      workers(std::make_unique<WorkerPool>(2)) {
    assert(!currentWorld && "only one World may live at a time");
    currentWorld = this;
    // Keeps whatever hangs here inactive in the hierarchy while Instantiate fills it.
    stagingRoot->isActive = false;
}

World::~World() {
    // Finish background work first so nothing posts into a half-destroyed world.
    workers.reset();
    routines.StopAll();
    // All three trees get their callbacks before any of them is freed, so an OnDestroy in one can
    // still reach objects in the others.
    DestroyNow(sceneRoot.get());
    DestroyNow(persistentRoot.get());
    DestroyNow(stagingRoot.get());
    FinishDestroy(sceneRoot.get());
    FinishDestroy(persistentRoot.get());
    FinishDestroy(stagingRoot.get());
    sceneRoot.reset();
    persistentRoot.reset();
    stagingRoot.reset();
    FlushStores();  // what OnDestroy wrote is committed too
    currentWorld = nullptr;
}

World& World::Current() {
    assert(currentWorld && "no World exists");
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // Without a parent the object joins the root being built, or the scene when none is.
    if (!parent) parent = buildingRoot ? buildingRoot : sceneRoot.get();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->parent = parent;
    parent->children.push_back(std::move(object));
    parent->MarkStructureChanged();
    return raw;
}

// The template runs while the copy hangs under the staging root, so the object is complete before
// SetParent puts it where it may become active.
GameObject* World::Instantiate(const Template& tmpl, GameObject* parent, std::string name) {
    GameObject* object = CreateObject(name.empty() ? "Clone" : std::move(name), stagingRoot.get());
    tmpl(*object);
    object->SetParent(parent);
    return object;
}

// Marks the whole subtree at once, so starts and updates still to come this frame skip it, but
// queues only the top object, since the children go with it. Null, a repeated request and the
// scene and persistent roots are ignored.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyQueued) return;
    if (object == sceneRoot.get() || object == persistentRoot.get()) return;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyQueued = true;
        for (auto& c : o->components) c->destroyQueued = true;
        for (auto& child : o->children) mark(child.get());
    };
    mark(object);
    destroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyQueued) return;
    component->destroyQueued = true;
    destroyComponents.emplace_back(component);
}

// Moves the whole top-level ancestor, not just the given object: called for Manager in
// Canvas/Panel/Manager, it climbs to Canvas and carries everything under it along.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent && root->parent != sceneRoot.get() &&
           root->parent != persistentRoot.get() && root->parent != buildingRoot)
        root = root->parent;
    if (root->parent == persistentRoot.get()) return;
    root->SetParent(persistentRoot.get());
}

// A match in the scene wins over one in the persistent tree; a search that yields its own root
// counts as no match.
GameObject* World::Find(std::string_view path) const {
    if (auto* found = sceneRoot->Find(path); found && found != sceneRoot.get()) return found;
    if (auto* found = persistentRoot->Find(path); found && found != persistentRoot.get())
        return found;
    return nullptr;
}

// Runs the callbacks, parents before children, but frees nothing: that is left to FinishDestroy.
void World::DestroyNow(GameObject* object) {
    // OnDisable for what is active, then OnDestroy for everything that was awoken.
    if (object->activeInHierarchy()) object->PropagateActivation(false);
    std::function<void(GameObject*)> destroyAll = [&](GameObject* o) {
        o->destroyQueued = true;
        // Callbacks may add components or children, which would upset a loop over the lists
        // themselves. The copied pointers hold because Destroy only queues.
        std::vector<Component*> snapshot;
        for (auto& c : o->components) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            c->destroyQueued = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) TearDown(*b);
        }
        std::vector<GameObject*> kids;
        for (auto& child : o->children) kids.push_back(child.get());
        for (GameObject* child : kids) destroyAll(child);
    };
    destroyAll(object);
}

void World::FinishDestroy(GameObject* object) {
    // The roots stay; everything else is freed with its parent's list entry.
    if (object == sceneRoot.get() || object == persistentRoot.get() ||
        object == stagingRoot.get()) {
        object->children.clear();
        // DestroyNow marked the root and its components as well. The scene root serves the next
        // scene, and with the mark left on, RunUpdates would skip the behaviours on it.
        object->destroyQueued = false;
        for (auto& c : object->components) c->destroyQueued = false;
        return;
    }
    if (object->parent) object->parent->DetachChild(object);
}

void World::DestroyComponentNow(Component* component) {
    // Comes before the erase, so OnDisable and OnDestroy still find the component on its owner.
    if (auto* b = dynamic_cast<Behaviour*>(component)) TearDown(*b);
    auto& list = component->owner->components;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& c) { return c.get() == component; }),
               list.end());
}

void World::EnableBehaviour(Behaviour& b) {
    // The flag and the live entry are in place before the callback, so a disable from within
    // OnEnable finds both to undo.
    b.enabledCalled = true;
    OnBehaviourEnabled(&b);
    b.OnEnable();
}

void World::DisableBehaviour(Behaviour& b) {
    // Cleared first, so a later TearDown does not disable the behaviour a second time.
    b.enabledCalled = false;
    OnBehaviourDisabled(&b);
    StopRoutinesOf(&b);
    b.OnDisable();
}

void World::TearDown(Behaviour& b) {
    if (b.enabledCalled) DisableBehaviour(b);
    StopRoutinesOf(&b);  // and whatever OnDisable started
    // A behaviour that was never awoken gets no OnDestroy.
    if (b.awoken && !b.suppressed) b.OnDestroy();
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more: loop until nothing is queued.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        // Both lists are moved out before the loops, so callbacks can queue more without
        // disturbing them; the additions are handled in the next round.
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects) {
            GameObject* o = ref.Get();
            if (!o) continue;
            DestroyNow(o);
            // The callbacks in DestroyNow may have led to the object's release, so the reference
            // is asked again.
            if (GameObject* again = ref.Get()) FinishDestroy(again);
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder, std::string path) {
    scenes.Register(std::move(name), std::move(builder), std::move(path));
}

std::string World::ScenePathByBuildIndex(int index) const {
    return scenes.PathByBuildIndex(index);
}

int World::BuildIndexOf(std::string_view name) const {
    return scenes.BuildIndexOf(name);
}

AsyncOperation World::LoadSceneAsync(std::string_view name) {
    return scenes.LoadAsync(name);
}

AsyncOperation World::LoadSceneAsync(int buildIndex) {
    return scenes.LoadAsync(buildIndex);
}

// Swaps the scene within this call instead of in a later Step: on success, pointers to objects of
// the old scene are dangling on return. An unknown name gives false and leaves the scene as it is.
bool World::LoadSceneNow(std::string_view name) {
    return scenes.LoadNow(name);
}

// Frees at once, past the destroy queue; entries still queued for these objects then read as null
// and are skipped. The persistent tree is not touched.
void World::ClearScene() {
    DestroyNow(sceneRoot.get());
    FinishDestroy(sceneRoot.get());
}

void World::BuildScene(const SceneBuilder& builder) {
    // Written straight to the field, so nothing is activated until PropagateActivation below. By
    // then the builder is done, and an Awake can find objects that were created after its own.
    sceneRoot->isActive = false;
    buildingRoot = sceneRoot.get();
    builder(*sceneRoot);
    buildingRoot = nullptr;
    sceneRoot->isActive = true;
    sceneRoot->PropagateActivation(true);
}

// ---------------------------------------------------------------- frame

void World::Step(double realSeconds) {
    CatchUpRedraws();
    clock.Advance(realSeconds);
    RunSystems(FramePhase::Input);
    queue->Drain();
    scenes.Progress(sceneLoadFrames);
    RunStarts();
    RunUpdates();
    routines.ResumeDue();
    RunSystems(FramePhase::Animate);
    ProcessDestroyQueue();
    routines.Compact();
    RunSystems(FramePhase::EndOfFrame);
    FlushStores();
}

void World::FlushStores() {
    RunSystems(FramePhase::AfterFrame);
}

void World::SkipFrames(int64_t count, double realSeconds) {
    if (count <= 0) return;
    // One advance per skipped frame: 3 frames of 0.016 s are three steps, not one of 0.048 s. The
    // reports below get the total in one call.
    for (int64_t i = 0; i < count; ++i) clock.Advance(realSeconds);
    for (const NeedReport& r : needReports)
        if (r.skipped) r.skipped(count);
    if (routines.CatchUpSkipped()) redrawsToCatchUp = true;
}

// A light frame: it updates only the behaviours that the last StateNeeds listed for redraw.
// Starts, systems and the destroy queue wait for the next Step.
void World::StepRedraws(double realSeconds) {
    clock.Advance(realSeconds);
    // An earlier update in this loop may have disabled or destroyed a later entry, so each is
    // checked again.
    for (const auto& ref : redrawUpdates)
        if (Behaviour* b = ref.Get(); b && b->enabledCalled && !b->destroyQueued) b->Update();
    routines.ResumeDue(true);
    for (const NeedReport& r : needReports)
        if (r.light) r.light();
    redrawsToCatchUp = true;
}

// However many light frames went by, EndOfFrame runs once for them, and Step calls this before it
// advances the clock.
void World::CatchUpRedraws() {
    if (!redrawsToCatchUp) return;
    redrawsToCatchUp = false;
    // The layout of the last light frame, as if each had ended like a full one.
    RunSystems(FramePhase::EndOfFrame);
}

FrameNeeds World::RoutineNeeds() const {
    FrameNeeds needs;
    routines.ReportNeeds(needs);
    return needs;
}

FrameNeeds World::StateNeeds() {
    FrameNeeds needs;
    // Rebuilt on each call, as StepRedraws works from the latest answer. An early return leaves
    // the list incomplete, but then the answer asks for a full frame.
    redrawUpdates.clear();
    // Once something needs the next frame in full, nothing else can change the answer:
    // the rest is not asked.
    if (scenes.Loading() || HasPendingAsyncWork() || StartsPending()) {
        needs.act.Next();
        return needs;
    }
    for (const NeedReport& r : needReports) {
        if (r.report) r.report(needs);
        if (needs.act.nextFrame) return needs;
    }
    // Filters as RunUpdates does, so only behaviours whose Update would run have a say.
    for (Behaviour* b : live) {
        if (!b || !b->started || b->noUpdate || b->destroyQueued || b->Object().destroyQueued)
            continue;
        switch (b->WhenIdle()) {
            case IdleUpdate::Nothing:
                break;
            case IdleUpdate::Redraw:
                needs.look.Next();
                redrawUpdates.emplace_back(b);
                break;
            case IdleUpdate::Act:
                needs.act.Next();
                return needs;
        }
    }
    return needs;
}

// Uses the same conditions as RunStarts. A behaviour disabled before its first frame stays in
// pendingStart but does not count here.
bool World::StartsPending() const {
    if (!startsMayRun) return false;
    for (const auto& ref : pendingStart)
        if (const Behaviour* b = ref.Get();
            b && !b->started && b->enabledSinceStarts && b->IsActiveAndEnabled())
            return true;
    return false;
}

int World::AddFrameNeeds(std::function<void(FrameNeeds&)> report, std::function<void()> light,
                         std::function<void(int64_t)> skipped) {
    // Ids come from the counter that AddSystem uses too, so a report and a system do not share
    // one.
    needReports.push_back({nextSystemId, std::move(report), std::move(light), std::move(skipped)});
    return nextSystemId++;
}

void World::RemoveFrameNeeds(int id) {
    std::erase_if(needReports, [id](const NeedReport& r) { return r.id == id; });
}

int World::AddSystem(FramePhase phase, std::function<void()> fn) {
    systems.push_back({nextSystemId, phase, std::move(fn)});
    return nextSystemId++;
}

void World::RemoveSystem(int id) {
    // Only emptied, not erased, because RunSystems may be walking the list; it erases emptied
    // entries after its loop.
    for (auto& s : systems)
        if (s.id == id) s.fn = nullptr;
}

void World::RunSystems(FramePhase phase) {
    // The size is read anew each turn: a system added for this phase by another one still runs in
    // this pass.
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i].phase == phase && systems[i].fn) {
            auto fn = systems[i].fn;  // a system may add or remove systems
            fn();
        }
    std::erase_if(systems, [](const System& s) { return !s.fn; });
}

void World::RunStarts() {
    // A behaviour that could not start last time can start only once it was enabled
    // since: only those are looked at again.
    if (!startsMayRun) return;
    // Cleared before the loop, so that an enable from within a Start sets it again for the next
    // frame.
    startsMayRun = false;
    // Behaviours first enabled during these starts go into the emptied list and wait for the next
    // call.
    auto batch = std::move(pendingStart);
    pendingStart.clear();
    for (auto& ref : batch) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        if (b->started || b->destroyQueued) {
            b->startQueued = false;
            continue;
        }
        const bool enabledSince = b->enabledSinceStarts;
        b->enabledSinceStarts = false;
        if (!enabledSince || !b->IsActiveAndEnabled()) {
            pendingStart.push_back(std::move(ref));  // starts when it is first enabled
            continue;
        }
        b->startQueued = false;
        // Set before the call: if Start disables and re-enables its own behaviour,
        // OnBehaviourEnabled sees it as started and does not queue it again.
        b->started = true;
        b->Start();
    }
}

void World::RunUpdates() {
    // Fixed up front: behaviours enabled during this pass are appended and wait for the next one.
    // Access goes by index because appending may move the storage.
    size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = live[i];
        if (!b || !b->started || b->noUpdate || b->destroyQueued || b->Object().destroyQueued)
            continue;
        b->Update();
    }
    // Compacts only after the loop, when no index is in use, and only when it pays: 100 nulls
    // among 180 slots are dropped, 100 among 300 stay.
    if (liveNulls > 64 && liveNulls * 2 > static_cast<int>(live.size())) {
        std::erase(live, nullptr);
        liveNulls = 0;
    }
}

void World::OnBehaviourEnabled(Behaviour* b) {
    // Each enable appends, so a behaviour that was disabled and enabled again updates after those
    // already in the list.
    live.push_back(b);
    startsMayRun = true;
    b->enabledSinceStarts = true;
    // Once in the list is enough: it starts in the order it was first enabled.
    if (b->started || b->startQueued) return;
    b->startQueued = true;
    pendingStart.emplace_back(b);
}

void World::OnBehaviourDisabled(Behaviour* b) {
    // Search from the back: recently enabled behaviours are disabled most often.
    for (size_t i = live.size(); i-- > 0;)
        if (live[i] == b) {
            // The slot is emptied, not erased, to keep the indices of a running RunUpdates valid.
            live[i] = nullptr;
            ++liveNulls;
            return;
        }
}

int World::BehaviourCount() const {
    return static_cast<int>(std::count_if(live.begin(), live.end(), [](auto* b) { return b; }));
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    const uint64_t id = routines.Start(owner, std::move(routine));
    // Id 0 stands for no routine and gives an empty handle.
    return id ? RoutineHandle(this, id) : RoutineHandle();
}

void World::StopRoutine(uint64_t id) {
    routines.Stop(id);
}

void World::StopRoutinesOf(const Behaviour* owner) {
    routines.StopAllOf(owner);
}

bool World::IsRoutineRunning(uint64_t id) const {
    return routines.IsRunning(id);
}

int World::RunningRoutineCount() const {
    return routines.RunningCount();
}

// 0 asks for a frame at once; failing that, the routines' own answer is passed on, which may be
// empty.
std::optional<double> World::NextWakeupDelay() const {
    if (scenes.Loading() || HasPendingAsyncWork()) return 0.0;
    // A behaviour waiting for Start counts only if it can start now; one disabled
    // before its first frame waits for nothing.
    for (const auto& ref : pendingStart)
        if (const Behaviour* b = ref.Get(); b && !b->started && b->IsActiveAndEnabled()) return 0.0;
    return routines.NextWakeupDelay();
}

bool World::WaitForWorkers(double maxSeconds) {
    // Cut to whole milliseconds: 0.25 s waits up to 250 ms, 0.0005 s does not wait.
    auto patience = std::chrono::milliseconds(static_cast<int64_t>(maxSeconds * 1000));
    if (workers->WaitIdle(patience)) return true;
    LogWarning("Background work still running after {} s; the frame goes on without it",
               maxSeconds);
    return false;
}

bool World::HasPendingAsyncWork() const {
    // Workers are asked before the queue. A job posts its result before it counts as finished, so
    // one that ends between the two reads shows up in the queue; the other way round it could be
    // missed.
    return workers->Busy() > 0 || !queue->Empty();
}

// ---------------------------------------------------------------- awaiter hooks

namespace detail {

// Called from co_await, where no World is at hand; like the clock hooks below, it needs a live
// one.
void SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait) {
    World::Current().routines.SuspendCurrent(h, std::move(wait));
}

double ScaledTimeNow() {
    return World::Current().clock.time;
}
double RealTimeNow() {
    return World::Current().clock.unscaledTime;
}
int64_t FrameNow() {
    return World::Current().clock.frameCount;
}

}  // namespace detail

}  // namespace engine
