#pragma once
// Places children one after another along one axis with spacing. With
// childControlWidth/Height the group sizes the children from their min, preferred
// and flexible sizes; otherwise it keeps their sizes and only positions them.
// childForceExpand gives every child at least flexible size 1, so spare room is
// shared out.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

  private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    bool isVertical;
};

}  // namespace engine
