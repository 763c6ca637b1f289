#include "engine/anim/AnimRuntime.h"

#include <algorithm>

#include "engine/anim/Tweener.h"
#include "engine/core/FrameNeeds.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Only one world lives at a time, so one slot is enough. The runtime is owned by the
// world's Animate system and clears this slot when the world drops it.
AnimRuntime* attached = nullptr;
}  // namespace

AnimRuntime& AnimRuntime::Of(World& world) {
    if (attached && &attached->GetWorld() == &world) return *attached;
    auto runtime = std::make_shared<AnimRuntime>(world);
    attached = runtime.get();
    world.AddSystem(FramePhase::Animate, [runtime] { runtime->Tick(); });
    world.AddFrameNeeds([runtime](FrameNeeds& needs) { runtime->ReportNeeds(needs); },
                        [runtime] { runtime->TickLooks(); },
                        [runtime](int64_t frames) { runtime->Skipped(frames); });
    return *attached;
}

void AnimClient::ReportNeeds(FrameNeeds& needs) const {
    needs.act.Next();
}

void AnimRuntime::ReportNeeds(FrameNeeds& needs) const {
    lightTicks.clear();
    for (int stage = 0; stage < 3; ++stage) reportedClients[stage] = clients[stage].size();
    // A need of the next frame in full settles it (see World::StateNeeds).
    if (ActiveTweenCount() > 0) {
        needs.act.Next();
        return;
    }
    for (int stage = 0; stage < 3; ++stage)
        for (size_t i = 0; i < clients[stage].size(); ++i) {
            const AnimClient* c = clients[stage][i];
            if (!c) continue;
            // Asked alone, so that what it needs is its own.
            FrameNeeds own;
            c->ReportNeeds(own);
            needs.Add(own);
            if (needs.act.nextFrame) return;
            if (own.look.nextFrame || c->CountsIdleFrames())
                lightTicks.push_back({stage, i, own.look.nextFrame});
        }
}

void AnimRuntime::TickLooks() {
    const Clock& clock = world->clock;
    auto next = lightTicks.begin();
    for (int stage = 0; stage < 3; ++stage) {
        for (; next != lightTicks.end() && next->stage == stage; ++next) {
            AnimClient* c = clients[stage][next->index];
            if (!c) continue;
            if (next->tick)
                c->AnimTick(clock);
            else
                c->AnimIdle(clock, 1);
        }
        // Registered since the report (the lists only grow between compactions).
        for (size_t i = reportedClients[stage]; i < clients[stage].size(); ++i)
            if (AnimClient* c = clients[stage][i]; c && c->CountsIdleFrames())
                c->AnimIdle(clock, 1);
    }
}

void AnimRuntime::Skipped(int64_t frames) {
    bool shown = false;
    for (const auto& list : clients)
        for (AnimClient* c : list)
            if (c && c->CountsIdleFrames()) shown = c->AnimIdle(world->clock, frames) || shown;
    if (shown) world->RedrawLater();
}

AnimRuntime* AnimRuntime::Find(World& world) {
    return attached && &attached->GetWorld() == &world ? attached : nullptr;
}

AnimRuntime::~AnimRuntime() {
    if (attached == this) attached = nullptr;
}

void AnimRuntime::Register(Stage stage, AnimClient* client) {
    auto& list = clients[static_cast<int>(stage)];
    if (std::find(list.begin(), list.end(), client) == list.end()) list.push_back(client);
}

void AnimRuntime::Unregister(AnimClient* client) {
    // Null out instead of erasing: a tick may be walking the list right now.
    for (auto& list : clients)
        for (auto& c : list)
            if (c == client) {
                c = nullptr;
                clientsDirty = true;
            }
}

void AnimRuntime::AddTween(std::shared_ptr<TweenState> tween) {
    tweens.push_back(std::move(tween));
}

int AnimRuntime::ActiveTweenCount() const {
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t->active; }));
}

int AnimRuntime::KillTweensIf(const std::function<bool(const TweenState&)>& pick, bool complete) {
    int killed = 0;
    // Completing may start new tweens (OnComplete); walk a snapshot.
    auto snapshot = tweens;
    for (auto& t : snapshot)
        if (t->active && pick(*t)) {
            t->Kill(complete);
            ++killed;
        }
    return killed;
}

void AnimRuntime::Tick() {
    const Clock& clock = world->clock;
    TickClients(Stage::Animators, clock);
    TickTweens(clock);
    TickClients(Stage::Particles, clock);
    TickClients(Stage::Trails, clock);
    Compact();
}

void AnimRuntime::TickClients(Stage stage, const Clock& clock) {
    auto& list = clients[static_cast<int>(stage)];
    // Clients registered during the walk start next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (AnimClient* c = list[i]) c->AnimTick(clock);
}

void AnimRuntime::TickTweens(const Clock& clock) {
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy: a callback may add tweens and reallocate the list.
        std::shared_ptr<TweenState> t = tweens[i];
        if (t->active) t->Advance(clock);
    }
}

void AnimRuntime::Compact() {
    std::erase_if(tweens, [](const auto& t) { return !t->active; });
    if (!clientsDirty) return;
    for (auto& list : clients) std::erase(list, nullptr);
    clientsDirty = false;
}

}  // namespace engine
