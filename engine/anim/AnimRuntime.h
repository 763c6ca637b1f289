#pragma once
// Advances animators, tweens, particle systems and trails once per frame, in the
// world's Animate phase (after routines, before deferred destruction). A world gets
// one runtime the first time anything animated asks for it; asking again is a lookup.
//
// Order inside the phase: animators → tweens → particles → trails, so emitters and
// trails follow where the animators and tweens moved their objects this frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class World;
struct FrameNeeds;
struct TweenState;

// Which of the clock's frame times an animation follows.
enum class AnimTime { Scaled, Unscaled };

inline float FrameDelta(const Clock& clock, AnimTime mode) {
    return mode == AnimTime::Unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
}

// Something the runtime advances each frame (the animated behaviours).
class AnimClient {
  public:
    virtual ~AnimClient() = default;
    virtual void AnimTick(const Clock& clock) = 0;
    // What its next ticks would change, for runs that leave out frames (FrameNeeds.h):
    // every frame, unless it says otherwise.
    virtual void ReportNeeds(FrameNeeds& needs) const;
    // Frames that went by without its ticks, in which it said it needed none: what it
    // still counts in them (the time of a held pose, or a pose that only shows caught
    // up with), as its ticks would have. True when what it shows changed.
    virtual bool AnimIdle(const Clock& /*clock*/, int64_t /*frames*/) { return false; }
    // Whether AnimIdle counts anything: light frames and frames left out pass over the
    // clients whose idle frames count nothing.
    virtual bool CountsIdleFrames() const { return false; }
};

class AnimRuntime {
  public:
    enum class Stage { Animators, Particles, Trails };

    // The runtime of this world, attached on first use.
    static AnimRuntime& Of(World& world);
    // The runtime if one is attached (never attaches; for unregistering).
    static AnimRuntime* Find(World& world);

    // Registering twice is harmless; unregistering during a tick is safe.
    void Register(Stage stage, AnimClient* client);
    void Unregister(AnimClient* client);

    void AddTween(std::shared_ptr<TweenState> tween);
    // Tweens still running (delayed ones included).
    int ActiveTweenCount() const;
    // Kills every running tween the predicate picks; returns how many.
    int KillTweensIf(const std::function<bool(const TweenState&)>& pick, bool complete);

    // What the tweens and the registered clients need of the coming frames. A running
    // tween needs every frame: what it writes may be read by game code, and its end
    // calls back.
    void ReportNeeds(FrameNeeds& needs) const;
    // The ticks of a light frame: the clients the last report found needing frames to
    // show tick, in the order of Tick; the others count the frame as idle.
    void TickLooks();
    // Frames left out (World::SkipFrames): every client counts them as idle; when that
    // changed what shows, the layout catches up before the next frame (World::RedrawLater).
    void Skipped(int64_t frames);

    World& GetWorld() const { return *world; }

    explicit AnimRuntime(World& w) : world(&w) {}
    ~AnimRuntime();
    AnimRuntime(const AnimRuntime&) = delete;
    AnimRuntime& operator=(const AnimRuntime&) = delete;

  private:
    void Tick();
    void TickClients(Stage stage, const Clock& clock);
    void TickTweens(const Clock& clock);
    void Compact();

    World* world;
    std::vector<AnimClient*> clients[3];  // one list per Stage
    bool clientsDirty = false;
    std::vector<std::shared_ptr<TweenState>> tweens;
    // What a light frame does after the last report, in the order of Tick: the clients
    // it found needing frames to show tick, the others that count idle frames count
    // one. Entries name a place in the Stage lists, which are compacted only in Tick:
    // a client unregistered since reads null.
    struct LightTick {
        int stage;
        size_t index;
        bool tick;
    };
    mutable std::vector<LightTick> lightTicks;
    mutable size_t reportedClients[3] = {};  // each Stage list's length at the report
};

}  // namespace engine
