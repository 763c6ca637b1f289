/*
 * Shared helpers for layout groups: they pick the children to place, store the totals that the
 * size getters report, and turn alignment and padding into child positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : Object().Children()) {
        // The child's own active flag is tested, so the list does not depend on whether the
        // parents are active.
        if (!child->activeSelf() || child->IsDestroyQueued()) continue;
        RectTransform* rect = RectOf(*child);
        if (!rect || LayoutUtility::IgnoresLayout(*child)) continue;
        out.push_back(rect);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

// For a width of 200, padding of 10 on both sides and 100 required, the surplus is 80; centred,
// the block starts at 10 + 40 = 50. Content that is too large makes the surplus negative, and
// centre or end alignment then moves the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + PaddingOf(axis);
    float available = rectTransform().Size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos,
                                    std::optional<float> size) {
    RectEdge edge = axis == 0 ? RectEdge::Left : RectEdge::Top;
    // The fallback sizeDelta equals the child's size when its anchors meet on this axis, as this
    // call leaves them.
    child.SetInsetAndSizeFromParentEdge(edge, pos, size ? *size : child.sizeDelta[axis]);
}

}  // namespace engine
