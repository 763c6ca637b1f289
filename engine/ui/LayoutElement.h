#pragma once
// Overrides the sizes a layout group sees for this object (-1: no override), or
// takes the object out of its parent's layout (ignoreLayout).
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    bool IgnoresLayout() const override { return ignoreLayout && IsActiveAndEnabled(); }
    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth : preferredHeight;
    }
    float FlexibleSize(int axis) const override {
        return axis == 0 ? flexibleWidth : flexibleHeight;
    }
    int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace engine
