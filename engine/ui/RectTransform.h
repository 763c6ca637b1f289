#pragma once
// Where a widget sits: anchors inside the parent's rect, a position relative to the
// anchor point, a size delta, a pivot and a scale. Every interface object has one.
//
// Canvas space is the reference screen (1080 x 1920), origin bottom-left, y up. A
// rect transform without a rect-transform ancestor is a root: on an object with a
// Canvas it covers the whole reference screen (anchors, position and scale are
// ignored), otherwise it is placed inside the reference screen by the usual rules.
// Rotation is kept for the renderer; rects and hit tests are axis-aligned.
#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

enum class RectEdge { Left, Right, Bottom, Top };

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
    // x, y are measured from the parent rect's bottom-left corner in the parent's
    // unscaled units.
    Rect LocalRect() const;
    // The rect on the canvas (reference units), scales of all parents applied.
    Rect WorldRect() const;
    // The point of the pivot on the canvas.
    Vec2 WorldPosition() const;
    // Accumulated scale of this and every parent.
    Vec2 LossyScale() const;
    // Accumulated rotation of this and every parent, degrees counter-clockwise.
    float WorldRotation() const;
    Vec2 Size() const;  // LocalRect's width and height
    // Unscaled size of the rect this one is anchored in (the reference screen for a root).
    Vec2 ParentSize() const;

    // Shorthands used by builders.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at one point with a fixed size at a position.
    void Place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // Fills the parent with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Makes the size along axis (0 x, 1 y) equal to size, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to one parent edge, inset from it, with a fixed size along that axis
    // (what layout groups use to place children).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The nearest ancestor's rect transform; null for a root.
    RectTransform* ParentRect() const;

  private:
    // The canvas point of this rect's unscaled local (0, 0) corner and the scale from
    // local units to canvas units.
    struct Frame {
        Vec2 origin;
        Vec2 scale;
    };
    // The frame with the local rect: each level's local rect needs its parent's
    // size, which one walk up the parents has at hand (asking LocalRect and
    // the frame of each parent walked the rest of the way up again and again).
    struct Placement {
        Frame frame;
        Rect local;
    };
    Placement WorldPlacement() const;
    // The local rect in `parent` (null: none, and a canvas gives its own) of unscaled
    // size `parentSize`.
    Rect LocalRectIn(const RectTransform* parent, Vec2 parentSize) const;
};

// The object's rect transform, or null.
RectTransform* RectOf(const GameObject& object);
// The object's rect transform, added when missing (every widget calls this).
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
