#pragma once
// One running tween and the handle that game code keeps to steer it.
//
//   Tween::Scale(rect, {1.1f, 1.1f}, 0.2f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//
// A tween shows its start value at its first evaluation (the Animate phase of the
// frame it was made in) and moves from the next frame on, like a routine that waits
// one frame. It captures the start value when its delay is over.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/AnimRuntime.h"
#include "engine/anim/Ease.h"
#include "engine/core/WeakRef.h"

namespace engine {

class Component;
class GameObject;

enum class LoopType { Restart, Yoyo };

// The runtime's record of a tween. Game code holds a Tweener instead.
struct TweenState {
    bool active = true;
    bool started = false;  // delay over, start value captured
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // seconds since the delay ended
    int32_t loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    AnimTime timeMode = AnimTime::Scaled;
    bool fresh = true;  // not advanced yet: the first evaluation shows the start

    // Set when bound to a target: the tween ends silently once the target is gone.
    bool hasTarget = false;
    std::shared_ptr<bool> targetToken;
    WeakRef<GameObject> targetObject;

    std::function<void()> capture;     // reads the start value
    std::function<void(float)> apply;  // writes the value at an eased progress
    std::function<void()> onComplete;

    void Advance(const Clock& clock);
    // Stops; with `complete` the end value is written and OnComplete runs first.
    void Kill(bool complete);
    bool TargetGone() const;

  private:
    void Finish();
    float ProgressAt(float time) const;
};

class Tweener {
  public:
    Tweener() = default;
    explicit Tweener(std::weak_ptr<TweenState> s) : state(std::move(s)) {}

    Tweener& SetEase(Ease ease);
    Tweener& SetDelay(float seconds);
    // Plays `loops` times (-1: forever); Yoyo plays every other loop backwards.
    Tweener& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    // Follows unscaled time (pause menus run with timeScale 0).
    Tweener& SetUnscaledTime(bool unscaled = true);
    // Runs once after the last loop; not after Kill() and not when the target died.
    Tweener& OnComplete(std::function<void()> callback);
    // Binds the tween to an object or component: it stops silently once that is
    // destroyed (the helpers of Tween bind to the component they move). Null: unbound.
    Tweener& SetTarget(const GameObject* target);
    Tweener& SetTarget(const Component* target);

    // Stops the tween; with `complete` it jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Running or waiting for its delay.
    bool IsActive() const;

  private:
    std::weak_ptr<TweenState> state;
};

}  // namespace engine
