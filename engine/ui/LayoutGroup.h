#pragma once
// The base of the layout groups: padding, child alignment, the list of children it
// places, and the sizes it reports to its own parent layout. Children are placed
// from the top-left corner of the padded rect (their anchors are set to the left
// and top edges).
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinSize(int axis) const override { return totalMin[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible[axis]; }
    bool CalculatesLayoutInput() const override { return true; }

    // Active children with a rect transform that do not ignore layout, in order.
    std::vector<RectTransform*> RectChildren() const;

  protected:
    RectTransform& rectTransform() const { return EnsureRectTransform(Object()); }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float PaddingOf(int axis) const {
        return axis == 0 ? padding.horizontal() : padding.vertical();
    }
    // Where the block of children starts along the axis, aligned by childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: left to right on x, top to bottom on y.
    float GetAlignmentOnAxis(int axis) const;
    // Places a child pos units from the left (x) or top (y) edge; keeps its size when
    // size is not given.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos,
                                  std::optional<float> size);

    Vec2 totalMin, totalPreferred, totalFlexible;
};

}  // namespace engine
