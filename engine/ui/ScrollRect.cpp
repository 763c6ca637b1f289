/*
 * Drags, wheel steps and the frame update each work out a new anchored position for the content,
 * use CalculateOffset to see how far it would leave its limits, and store it through
 * SetContentAnchoredPosition. Rects and offsets are in canvas units while anchored positions and
 * velocity are in content units, so ContentScale stands between the two. Update derives the
 * velocity during a drag, then coasts or springs back after it, and ends with NotifyIfMoved, which
 * compares the position with the last recorded one to raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Critically damped spring towards target (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    // speed carries the spring's state between calls, so the caller has to hand back the same
    // value next frame.
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output lies beyond the target as seen from the start: from 0 towards 10, an
    // output of 10.5 is set to 10 and the spring stops instead of swinging back.
    if ((target - current > 0) == (output > target)) {  // overshot
        output = target;
        speed = 0;
    }
    return output;
}

// How far content pulled past its edge moves: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but stays below it. With a view of 1000, a pull of 200 gives
    // k = 1 - 1/1.11, so the content moves about 99.
    float k = 1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectOf(Object());
}

// CurrentBounds, ContentScale and SetContentAnchoredPosition use the content and view without
// checking them, so callers test this first.
bool ScrollRect::Ready() const {
    return content.Get() && ViewRect();
}

Vec2 ScrollRect::ContentScale() const {
    // The parent's scale is used, not the content's own, because anchoredPosition is measured in
    // the parent's units. A zero scale is read as 1 since callers divide by the result.
    const RectTransform* parent = content->ParentRect();
    Vec2 s = parent ? parent->LossyScale() : Vec2{1, 1};
    if (s.x == 0) s.x = 1;
    if (s.y == 0) s.y = 1;
    return s;
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
    Bounds b{ViewRect()->WorldRect(), content->WorldRect()};
    // Content smaller than the view behaves as if it were as large as the view,
    // placed by its pivot (a short list stays at its top when the pivot is at the top).
    Vec2 pivot = content->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float diff = b.view.Size()[axis] - b.content.Size()[axis];
        if (diff <= 0) continue;
        // With a view 800 high, content 300 high and pivot y 1, the bottom drops by 500 and the
        // height becomes 800, which leaves the top edge where it was.
        if (axis == 0) {
            b.content.x -= diff * pivot.x;
            b.content.width += diff;
        } else {
            b.content.y -= diff * pivot.y;
            b.content.height += diff;
        }
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds b = CurrentBounds();
    Vec2 min = b.content.Min() + delta, max = b.content.Max() + delta;
    Vec2 viewMin = b.view.Min(), viewMax = b.view.Max();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        // One test per side is enough: CurrentBounds makes the content at least as large as the
        // view, so there can't be a gap at both ends. Content starting 20 past the view's left
        // edge gives -20.
        if (min[axis] > viewMin[axis])
            offset[axis] = viewMin[axis] - min[axis];
        else if (max[axis] < viewMax[axis])
            offset[axis] = viewMax[axis] - max[axis];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing on coasting content stops it, even if no drag follows.
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!Ready() || !IsActiveAndEnabled()) return;
    // OnDrag works from these two start points rather than adding up steps, so the reduced
    // movement past an edge doesn't accumulate from event to event.
    pointerStart = eventData.position;
    contentStart = content->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    // Also ignores the rest of a drag that OnBeginDrag refused or OnDisable cut short.
    if (!dragging || !Ready()) return;
    Vec2 scale = ContentScale();
    Vec2 position =
        contentStart + (eventData.position - pointerStart) * Vec2{1 / scale.x, 1 / scale.y};
    // The delta is taken from the content's present position, not contentStart, because
    // CalculateOffset measures the rects as they are now.
    Vec2 offset = CalculateOffset((position - content->anchoredPosition) * scale);
    position += offset * Vec2{1 / scale.x, 1 / scale.y};
    // The position is at the edge by now, and elastic content gets part of the pull back. The
    // offset points inwards, so subtracting moves outwards: an offset of -200 in a view of 1000 at
    // scale 1 leaves the content about 99 past the edge.
    if (movementType == MovementType::Elastic) {
        Vec2 viewSize = ViewRect()->WorldRect().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]) / scale[axis];
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so Update can let the content coast from here.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!Ready() || !IsActiveAndEnabled()) return;
    Vec2 delta = eventData.scrollDelta;
    // A one-axis view scrolls along its axis with whichever wheel turned more.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Wheel up shows what is above: the content moves down.
    Vec2 scale = ContentScale();
    Vec2 position = content->anchoredPosition;
    position.x += delta.x * scrollSensitivity / scale.x;
    position.y -= delta.y * scrollSensitivity / scale.y;
    // Elastic content may be scrolled past its edge here; Update springs it back over the next
    // frames.
    if (movementType == MovementType::Clamped) {
        Vec2 offset = CalculateOffset((position - content->anchoredPosition) * scale);
        position += offset * Vec2{1 / scale.x, 1 / scale.y};
    }
    SetContentAnchoredPosition(position);
}

IdleUpdate ScrollRect::WhenIdle() const {
    if (!Ready()) return IdleUpdate::Nothing;
    const Vec2 offset = CalculateOffset({0, 0});
    // hasPrevious keeps updates coming until a first position is recorded, and the position
    // comparison keeps them coming until a move made from outside, such as SetNormalizedPosition,
    // has been reported.
    const bool atRest = !dragging && velocity.x == 0 && velocity.y == 0 && offset.x == 0 &&
                        offset.y == 0 && hasPrevious &&
                        content->anchoredPosition == previousPosition;
    return atRest ? IdleUpdate::Nothing : IdleUpdate::Act;
}

void ScrollRect::Update() {
    if (!Ready()) return;
    float dt = GetWorld().clock.unscaledDeltaTime;
    // The drag velocity below divides by dt.
    if (dt <= 0) return;
    Vec2 scale = ContentScale();
    Vec2 offset = CalculateOffset({0, 0});
    bool moving = velocity.x != 0 || velocity.y != 0;
    if (!dragging && (offset.x != 0 || offset.y != 0 || moving)) {
        Vec2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                velocity[axis] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis] / scale[axis], speed,
                               elasticity, dt);
                // The spring's speed only fades towards zero, so it is cut off below 1 unit per
                // second; otherwise WhenIdle would be kept from seeing rest.
                velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the slowing independent of frame rate: at 0.135, two frames of
                // half a second keep about 0.367 each, which multiplies to 0.135.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        // Limits the coasting step, and also puts content that was already out of bounds back in
        // one frame.
        if (movementType == MovementType::Clamped) {
            Vec2 clamp = CalculateOffset((position - content->anchoredPosition) * scale);
            position += clamp * Vec2{1 / scale.x, 1 / scale.y};
        }
        SetContentAnchoredPosition(position);
    }
    // Has to run before NotifyIfMoved, which overwrites previousPosition. Blending evens out jerky
    // pointer input: a frame of 0.02 s takes over a fifth of the newest speed.
    if (dragging && inertia && hasPrevious) {
        Vec2 now = (content->anchoredPosition - previousPosition) / dt;
        velocity = Lerp(velocity, now, std::min(1.0f, dt * 10));
    }
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {0, 0};
}

void ScrollRect::NotifyIfMoved() {
    Vec2 now = content->anchoredPosition;
    if (hasPrevious && now == previousPosition) return;
    // The first call only records where the content starts, with no event. The position is stored
    // before the event is raised, so a move made by a listener is noticed on the next update.
    bool first = !hasPrevious;
    previousPosition = now;
    hasPrevious = true;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out;
    if (!Ready()) return out;
    Bounds b = CurrentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = b.content.Size()[axis] - b.view.Size()[axis];
        // With nothing hidden there is no range to divide by, so the result is one end or the
        // other.
        if (hidden <= 0.001f) {
            out[axis] = b.view.Min()[axis] > b.content.Min()[axis] + 0.001f ? 1.0f : 0.0f;
            continue;
        }
        // For a view from 0 to 800 and content from -600 to 1400, 1200 is hidden and 600 of it
        // lies below, giving 0.5.
        out[axis] = (b.view.Min()[axis] - b.content.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!Ready()) return;
    Bounds b = CurrentBounds();
    float hidden = b.content.Size()[axis] - b.view.Size()[axis];
    if (hidden <= 0) return;
    // The inverse of normalizedPosition: with a view from 0 to 800 and content 2000 high, value 1
    // puts the content's bottom at -1200. The value isn't clamped, and listeners hear of the move
    // at the next Update.
    float newMin = b.view.Min()[axis] - value * hidden;
    float delta = newMin - b.content.Min()[axis];
    RectTransform* c = content.Get();
    c->anchoredPosition[axis] += delta / ContentScale()[axis];
}

}  // namespace engine
