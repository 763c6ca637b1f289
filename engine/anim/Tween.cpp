/*
 * Builds tweens and hands them to the world's AnimRuntime, which runs them. A tween is reduced to
 * two callbacks: capture, which reads the start value, and apply, which writes the blend for a
 * given progress. Between makes the pair for tweens that start from the current value, and Fixed
 * makes apply alone when the start is given. Every factory ends in Start, which picks the world,
 * fills the state and returns a handle. Kill finds tweens again through the target stored on them.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Builds the capture/apply pair for a getter-based tween of any value type.
template <typename T>
std::pair<std::function<void()>, std::function<void(float)>> Between(std::function<T()> getter,
                                                                     std::function<void(T)> setter,
                                                                     T end) {
    // Shared because capture writes the start value and apply reads it, and each is a closure of
    // its own. Copies of either callback keep using the same value.
    auto start = std::make_shared<T>();
    std::function<void()> capture = [start, getter = std::move(getter)] {
        if (getter) *start = getter();
    };
    std::function<void(float)> apply = [start, setter = std::move(setter), end](float t) {
        if (setter) setter(Lerp(*start, end, t));
    };
    return {std::move(capture), std::move(apply)};
}

// Needs no capture step: both ends are stored in the callback, so FromTo passes a null capture to
// Start.
template <typename T>
std::function<void(float)> Fixed(std::function<void(T)> setter, T from, T end) {
    return [setter = std::move(setter), from, end](float t) {
        if (setter) setter(Lerp(from, end, t));
    };
}

// A target decides the world; the current one is used only when there is no target.
World* WorldOf(const Component* target) {
    if (target) return &target->GetWorld();
    return World::CurrentOrNull();
}

}  // namespace

Tweener Tween::Start(std::function<void()> capture, std::function<void(float)> apply,
                     float duration, const Component* target) {
    World* world = WorldOf(target);
    if (!world) {
        LogError("Tween started without a world");
        return {};
    }
    auto state = std::make_shared<TweenState>();
    // A negative duration is treated as 0.
    state->duration = std::max(0.0f, duration);
    state->capture = std::move(capture);
    state->apply = std::move(apply);
    // Made before state is moved into the runtime below, as state must not be used after that.
    Tweener handle(state);
    if (target) handle.SetTarget(target);
    AnimRuntime::Of(*world).AddTween(std::move(state));
    return handle;
}

Tweener Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration) {
    // Nothing is read yet: the getter runs when capture is called, so changes made to the value
    // before then count towards the start. With no target, Kill does not match the tween unless
    // one is set on the handle.
    auto [capture, apply] = Between<float>(std::move(getter), std::move(setter), end);
    return Start(std::move(capture), std::move(apply), duration, nullptr);
}

Tweener Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                  float duration) {
    auto [capture, apply] = Between<Vec2>(std::move(getter), std::move(setter), end);
    return Start(std::move(capture), std::move(apply), duration, nullptr);
}

Tweener Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration) {
    auto [capture, apply] = Between<Color>(std::move(getter), std::move(setter), end);
    return Start(std::move(capture), std::move(apply), duration, nullptr);
}

Tweener Tween::FromTo(std::function<void(float)> setter, float from, float end, float duration) {
    return Start(nullptr, Fixed<float>(std::move(setter), from, end), duration, nullptr);
}

Tweener Tween::FromTo(std::function<void(Vec2)> setter, Vec2 from, Vec2 end, float duration) {
    return Start(nullptr, Fixed<Vec2>(std::move(setter), from, end), duration, nullptr);
}

Tweener Tween::FromTo(std::function<void(Color)> setter, Color from, Color end, float duration) {
    return Start(nullptr, Fixed<Color>(std::move(setter), from, end), duration, nullptr);
}

Tweener Tween::DelayedCall(float seconds, std::function<void()> callback) {
    // A tween of no length with nothing to write: the delay is the whole wait and the callback is
    // its completion. Without a world, Start returns an empty handle, so the chained calls must
    // accept one.
    return Start(nullptr, nullptr, 0, nullptr).SetDelay(seconds).OnComplete(std::move(callback));
}

Tweener Tween::AnchorPos(RectTransform* rect, Vec2 end, float duration) {
    if (!rect) {
        LogWarning("Tween::AnchorPos called without a RectTransform");
        return {};
    }
    // The target outlives every call: a destroyed target ends the tween first.
    auto [capture, apply] = Between<Vec2>([rect] { return rect->anchoredPosition; },
                                          [rect](Vec2 v) { rect->anchoredPosition = v; }, end);
    return Start(std::move(capture), std::move(apply), duration, rect);
}

Tweener Tween::Scale(RectTransform* rect, Vec2 end, float duration) {
    if (!rect) {
        LogWarning("Tween::Scale called without a RectTransform");
        return {};
    }
    auto [capture, apply] = Between<Vec2>([rect] { return rect->localScale; },
                                          [rect](Vec2 v) { rect->localScale = v; }, end);
    // The lambdas hold a plain pointer, so rect must also be passed as the target; that ties the
    // tween to its life. The other component tweens below follow the same rule.
    return Start(std::move(capture), std::move(apply), duration, rect);
}

Tweener Tween::Scale(RectTransform* rect, float end, float duration) {
    // Both axes end at the same value, so a rect scaled 1 by 2 and sent to 3 ends at 3 by 3 and
    // loses its proportions.
    return Scale(rect, Vec2{end, end}, duration);
}

Tweener Tween::SizeDelta(RectTransform* rect, Vec2 end, float duration) {
    if (!rect) {
        LogWarning("Tween::SizeDelta called without a RectTransform");
        return {};
    }
    auto [capture, apply] = Between<Vec2>([rect] { return rect->sizeDelta; },
                                          [rect](Vec2 v) { rect->sizeDelta = v; }, end);
    return Start(std::move(capture), std::move(apply), duration, rect);
}

Tweener Tween::Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) {
        LogWarning("Tween::Fade called without a Graphic");
        return {};
    }
    // Only alpha is written, so other code may change the red, green and blue during the fade. The
    // clamp keeps alpha within 0 to 1 even when the curve overshoots or endAlpha lies outside.
    auto [capture, apply] = Between<float>(
        [graphic] { return graphic->color.a; },
        [graphic](float a) { graphic->color.a = std::clamp(a, 0.0f, 1.0f); }, endAlpha);
    return Start(std::move(capture), std::move(apply), duration, graphic);
}

Tweener Tween::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) {
        LogWarning("Tween::Fade called without a CanvasGroup");
        return {};
    }
    auto [capture, apply] =
        Between<float>([group] { return group->alpha; },
                       [group](float a) { group->alpha = std::clamp(a, 0.0f, 1.0f); }, endAlpha);
    return Start(std::move(capture), std::move(apply), duration, group);
}

Tweener Tween::ColorTo(Graphic* graphic, Color end, float duration) {
    if (!graphic) {
        LogWarning("Tween::ColorTo called without a Graphic");
        return {};
    }
    // Writes the whole colour, alpha included, so a Fade running on the same graphic competes with
    // it for alpha.
    auto [capture, apply] = Between<Color>([graphic] { return graphic->color; },
                                           [graphic](Color c) { graphic->color = c; }, end);
    return Start(std::move(capture), std::move(apply), duration, graphic);
}

int Tween::Kill(const Component* target, bool complete) {
    if (!target) return 0;
    AnimRuntime* runtime = AnimRuntime::Find(target->GetWorld());
    if (!runtime) return 0;
    // Matches the exact component: a Fade on a Graphic is not ended by passing the RectTransform
    // of the same object.
    const auto& token = target->AliveToken();
    return runtime->KillTweensIf([&](const TweenState& t) { return t.targetToken == token; },
                                 complete);
}

int Tween::Kill(const GameObject* target, bool complete) {
    if (!target) return 0;
    AnimRuntime* runtime = AnimRuntime::Find(target->GetWorld());
    if (!runtime) return 0;
    // Compares the object that owns the target, so tweens on different components of it end
    // together. Those on its children are left running.
    return runtime->KillTweensIf(
        [&](const TweenState& t) { return t.hasTarget && t.targetObject.Get() == target; },
        complete);
}

// Counts the current world's tweens only; with no world or no runtime the answer is 0.
int Tween::ActiveCount() {
    World* world = World::CurrentOrNull();
    AnimRuntime* runtime = world ? AnimRuntime::Find(*world) : nullptr;
    return runtime ? runtime->ActiveTweenCount() : 0;
}

}  // namespace engine
