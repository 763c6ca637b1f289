#pragma once
// Something drawn on a canvas: the base of Image and Text. It can take touches
// (raycastTarget); the renderer draws it with EffectiveColor.
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Behaviour {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // A second multiplier owned by the widgets: a selectable's colour transition and a
    // toggle's on/off mark write it, so they never fight an animation of `color`.
    Color tint = Color::White();

    // Whether the point (canvas units) is on the graphic; the rect by default.
    virtual bool Raycast(Vec2 point) const;

    RectTransform& rectTransform() const;
    Rect WorldRect() const { return rectTransform().WorldRect(); }
    // color × tint, alpha also multiplied by the enclosing canvas groups.
    Color EffectiveColor() const;
    float EffectiveAlpha() const { return EffectiveColor().a; }

  protected:
    void OnAttached() override;

  private:
    mutable WeakRef<RectTransform> rect;
};

}  // namespace engine
