/*
 * Steps one tween through delay, start capture, looping and completion, and lets a Tweener handle
 * adjust it. Advance is called once per evaluation and passes eased progress to apply; Finish or
 * Kill ends the tween and drops its closures. The handle holds a weak reference, so its calls do
 * nothing once the state is gone.
 */
#include "engine/anim/Tweener.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool TweenState::TargetGone() const {
    if (!hasTarget) return false;
    // A cleared token ends the tween even while the object itself lives; a null token leaves the
    // decision to the object below.
    if (targetToken && !*targetToken) return true;
    // A destroyed object stops animating from the moment Destroy is called.
    GameObject* object = targetObject.Get();
    return !object || object->IsDestroyQueued();
}

float TweenState::ProgressAt(float time) const {
    if (duration <= 0) return 1;
    // With duration 0.5 and time 1.2 this gives loop 2 and t = 0.4.
    int64_t loop = static_cast<int64_t>(std::floor(time / duration));
    float t = (time - static_cast<float>(loop) * duration) / duration;
    // The end of the last loop lands exactly on its final value.
    if (loops >= 0 && loop >= loops) {
        loop = loops - 1;
        t = 1;
    }
    // Two Yoyo loops end with loop 1 and t = 1, flipped to 0, so the tween finishes on its start
    // value.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return EaseValue(ease, t);
}

void TweenState::Advance(const Clock& clock) {
    if (TargetGone()) {
        active = false;
        return;
    }
    // Nothing moves at the first evaluation.
    float dt = fresh ? 0.0f : FrameDelta(clock, timeMode);
    fresh = false;
    if (!started) {
        delay -= dt;
        if (delay > 0) return;
        // Time beyond the delay counts as movement: a delay of 0.10 and a step of 0.16 leave 0.06
        // for elapsed.
        dt = -delay;
        delay = 0;
        started = true;
        if (capture) capture();
    }
    elapsed += dt;
    const bool finite = loops >= 0;
    if (finite && elapsed >= duration * static_cast<float>(loops)) {
        Finish();
        return;
    }
    if (apply) apply(ProgressAt(elapsed));
}

void TweenState::Finish() {
    if (apply) apply(ProgressAt(duration * static_cast<float>(loops < 0 ? 1 : loops)));
    active = false;
    // The tween is already inactive and the callback moved out, so a Kill from inside the callback
    // returns at once.
    auto callback = std::move(onComplete);
    capture = nullptr;
    apply = nullptr;
    if (callback) callback();
}

void TweenState::Kill(bool complete) {
    if (!active) return;
    if (complete && !TargetGone()) {
        // Completing during the delay still has to capture the start value before apply writes the
        // end.
        if (!started) {
            started = true;
            if (capture) capture();
        }
        Finish();
        return;
    }
    active = false;
    capture = nullptr;
    apply = nullptr;
    onComplete = nullptr;
}

Tweener& Tweener::SetEase(Ease ease) {
    if (auto s = state.lock()) s->ease = ease;
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    if (auto s = state.lock(); s && !s->started) s->delay = seconds;
    return *this;
}

Tweener& Tweener::SetLoops(int32_t loops, LoopType type) {
    if (auto s = state.lock()) {
        s->loops = loops < 0 ? -1 : loops;
        s->loopType = type;
    }
    return *this;
}

Tweener& Tweener::SetUnscaledTime(bool unscaled) {
    if (auto s = state.lock()) s->timeMode = unscaled ? AnimTime::Unscaled : AnimTime::Scaled;
    return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
    if (auto s = state.lock()) s->onComplete = std::move(callback);
    return *this;
}

Tweener& Tweener::SetTarget(const GameObject* target) {
    if (auto s = state.lock(); s && target) {
        s->hasTarget = true;
        s->targetToken = target->AliveToken();
        s->targetObject = const_cast<GameObject*>(target);
    }
    return *this;
}

Tweener& Tweener::SetTarget(const Component* target) {
    if (auto s = state.lock(); s && target) {
        s->hasTarget = true;
        s->targetToken = target->AliveToken();
        s->targetObject = &target->Object();
    }
    return *this;
}

void Tweener::Kill(bool complete) {
    if (auto s = state.lock()) s->Kill(complete);
}

bool Tweener::IsActive() const {
    auto s = state.lock();
    return s && s->active;
}

}  // namespace engine
