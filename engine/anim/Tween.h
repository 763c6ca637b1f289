#pragma once
// Starting tweens. Each call returns a Tweener to chain settings on; the tween runs
// in the current world's Animate phase until it completes or is killed. The default
// ease is OutQuad.
//
//   Tween::AnchorPos(rect, {0, 200}, 0.35f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//   Tween::Fade(group, 0, 0.25f).SetUnscaledTime();
#include <functional>

#include "engine/anim/Tweener.h"
#include "engine/ui/Geometry.h"

namespace engine {

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class RectTransform;

class Tween {
  public:
    // From the getter's value at start (after the delay) to `end`.
    static Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration);
    static Tweener To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                      float duration);
    static Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration);
    // From a fixed value: the first frame shows `from`.
    static Tweener FromTo(std::function<void(float)> setter, float from, float end, float duration);
    static Tweener FromTo(std::function<void(Vec2)> setter, Vec2 from, Vec2 end, float duration);
    static Tweener FromTo(std::function<void(Color)> setter, Color from, Color end, float duration);
    // Calls `callback` after `seconds`.
    static Tweener DelayedCall(float seconds, std::function<void()> callback);

    // Helpers bound to their target (a destroyed target ends the tween silently).
    static Tweener AnchorPos(RectTransform* rect, Vec2 end, float duration);
    static Tweener Scale(RectTransform* rect, Vec2 end, float duration);
    static Tweener Scale(RectTransform* rect, float end, float duration);
    static Tweener SizeDelta(RectTransform* rect, Vec2 end, float duration);
    // The alpha of a graphic's colour; alpha stays within [0, 1] even with Back eases.
    static Tweener Fade(Graphic* graphic, float endAlpha, float duration);
    static Tweener Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tweener ColorTo(Graphic* graphic, Color end, float duration);

    // Kills the running tweens bound to this target (or to any component of this
    // object); with `complete` they jump to their end values first. Returns how many.
    static int Kill(const Component* target, bool complete = false);
    static int Kill(const GameObject* target, bool complete = false);
    // Running tweens of the current world.
    static int ActiveCount();

  private:
    static Tweener Start(std::function<void()> capture, std::function<void(float)> apply,
                         float duration, const Component* target);
};

}  // namespace engine
