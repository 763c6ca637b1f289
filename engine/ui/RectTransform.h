#pragma once
// Where a widget sits: anchors inside the parent's rect, a position relative to the
// anchor point, a size delta, a pivot and a scale. Every interface object has one.
#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 localScale{1, 1};
    float localRotation = 0;  // degrees, counter-clockwise

    // The rect in the parent's space before scale (width/height = final size).
    Rect LocalRect() const;
    // The rect on the canvas (reference units), scales of all parents applied.
    Rect WorldRect() const;
    // The point of the pivot on the canvas.
    Vec2 WorldPosition() const;
    // Accumulated scale of this and every parent.
    Vec2 LossyScale() const;
    Vec2 Size() const;  // LocalRect's width and height

    // Shorthands used by builders.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Anchors at one point with a fixed size at a position.
    void Place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // Fills the parent with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    RectTransform* ParentRect() const;
};

}  // namespace engine
