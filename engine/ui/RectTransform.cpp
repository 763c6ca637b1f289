/*
 * Resolves anchored rects against their ancestors and offers setters that write anchors, sizeDelta
 * and anchoredPosition. Nothing is cached: size and world queries walk up the parents on each
 * call, so they reflect current field values and cost more with depth. LocalRectIn holds the
 * anchor arithmetic, and WorldPlacement applies it level by level for the world getters. Y grows
 * upwards, so an inset from the top is negative.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    // Ancestors without a RectTransform are skipped, so the parent rect may be several levels up.
    for (const GameObject* o = Object().Parent(); o; o = o->Parent())
        if (auto* rect = o->GetComponent<RectTransform>()) return rect;
    return nullptr;
}

Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* parent = ParentRect()) return parent->Size();
    return kReferenceResolution;
}

Rect RectTransform::LocalRect() const {
    const RectTransform* parent = ParentRect();
    return LocalRectIn(parent, parent ? parent->Size() : kReferenceResolution);
}

Rect RectTransform::LocalRectIn(const RectTransform* parent, Vec2 parentSize) const {
    // A canvas with no rect above it takes its reference resolution as its size and ignores its
    // own anchors, pivot and sizeDelta.
    if (!parent)
        if (const Canvas* canvas = Object().GetComponent<Canvas>()) {
            Vec2 size = canvas->referenceResolution;
            return {0, 0, size.x, size.y};
        }
    Vec2 aMin = parentSize * anchorMin;
    Vec2 aMax = parentSize * anchorMax;
    // sizeDelta is added to the span between the anchors, so it is the full size when they meet
    // and a difference from the parent's share when they are apart.
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

RectTransform::Placement RectTransform::WorldPlacement() const {
    const RectTransform* parent = ParentRect();
    Frame parentFrame{{0, 0}, {1, 1}};
    Vec2 parentSize = kReferenceResolution;
    if (parent) {
        // One recursive call yields both the parent's frame and its size, which avoids a second
        // walk up through Size at every level.
        const Placement up = parent->WorldPlacement();
        parentFrame = up.frame;
        parentSize = up.local.Size();
    }
    const Rect local = LocalRectIn(parent, parentSize);
    if (!parent && Object().GetComponent<Canvas>()) return {{{0, 0}, {1, 1}}, local};
    Vec2 size = local.Size();
    // Scaling keeps the pivot in place. A rect 100 wide at 0 with pivot 0.5 and scale 2 has its
    // pivot at 50 and its origin at 50 - 100 = -50, and so covers -50 to 150.
    Vec2 worldPivot = parentFrame.origin + (local.Min() + size * pivot) * parentFrame.scale;
    Vec2 scale = parentFrame.scale * localScale;
    return {{worldPivot - size * pivot * scale, scale}, local};
}

Rect RectTransform::WorldRect() const {
    const Placement placed = WorldPlacement();
    const Frame& frame = placed.frame;
    Vec2 corner = frame.origin + placed.local.Size() * frame.scale;
    // A negative scale mirrors the rect; keep the rect itself well-formed.
    Vec2 min{std::min(frame.origin.x, corner.x), std::min(frame.origin.y, corner.y)};
    Vec2 max{std::max(frame.origin.x, corner.x), std::max(frame.origin.y, corner.y)};
    return Rect::FromMinMax(min, max);
}

Vec2 RectTransform::WorldPosition() const {
    const Placement placed = WorldPlacement();
    return placed.frame.origin + placed.local.Size() * pivot * placed.frame.scale;
}

Vec2 RectTransform::LossyScale() const {
    return WorldPlacement().frame.scale;
}

float RectTransform::WorldRotation() const {
    float total = 0;
    for (const RectTransform* r = this; r; r = r->ParentRect()) total += r->localRotation;
    return total;
}

Vec2 RectTransform::Size() const {
    return LocalRect().Size();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // With left 10, right 30, pivot 0.5 and a parent 200 wide, sizeDelta is -40 and the position
    // -10: the width is 160, the pivot lies at 90 and the left edge at 10, as asked.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // Solves the size formula of LocalRectIn for sizeDelta: a size of 150 in a parent of 200 with
    // anchors 0 and 1 gives -50.
    sizeDelta[axis] = size - ParentSize()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::Left || edge == RectEdge::Right) ? 0 : 1;
    bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // For Top with inset 10, size 40 and pivot 0.5 this gives -30; in a parent 100 high the pivot
    // is at 70 and the top edge at 90.
    anchoredPosition[axis] =
        fromEnd ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
}

RectTransform* RectOf(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

// May add a component to the object, unlike RectOf, which returns null when there is none.
RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
