/*
 * Lays out children in a line, with one set of code for rows and columns. CalculateLayoutInput
 * sums the children's sizes along the line and takes the largest across it; SetLayout then divides
 * the real size using those totals, so it needs them to be current for the same axis. Both get
 * child sizes from GetChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // An uncontrolled child has its current size as both minimum and preferred, so its cell does
    // not shrink below it.
    ChildSizes s{child.sizeDelta[axis], child.sizeDelta[axis], 0};
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: their cell grows, and the child is aligned inside
    // it at its own size.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float pad = PaddingOf(axis);
    float totalMinSize = pad, totalPreferredSize = pad, totalFlexibleSize = 0;
    // Across the group's axis the largest child decides; along it the sizes add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    auto children = RectChildren();
    for (RectTransform* child : children) {
        ChildSizes s = GetChildSizes(*child, axis);
        if (alongOtherAxis) {
            totalMinSize = std::max(s.min + pad, totalMinSize);
            totalPreferredSize = std::max(s.preferred + pad, totalPreferredSize);
            totalFlexibleSize = std::max(s.flexible, totalFlexibleSize);
        } else {
            totalMinSize += s.min + spacing;
            totalPreferredSize += s.preferred + spacing;
            totalFlexibleSize += s.flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a gap after the last child as well: three children of 100 with spacing 10
        // sum to 330, and 320 is right.
        totalMinSize -= spacing;
        totalPreferredSize -= spacing;
    }
    totalPreferredSize = std::max(totalMinSize, totalPreferredSize);
    SetLayoutInputForAxis(totalMinSize, totalPreferredSize, totalFlexibleSize, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = rectTransform().Size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    float innerSize = size - PaddingOf(axis);
    auto children = RectChildren();

    if (alongOtherAxis) {
        for (RectTransform* child : children) {
            ChildSizes s = GetChildSizes(*child, axis);
            // A flexible child fills the inner size, others stop at their preferred size: with 300
            // inside, minimum 50 and preferred 120, the results are 300 and 120. The inner max
            // keeps the clamp bounds in order when the group is smaller than the child's minimum.
            float required =
                std::clamp(innerSize, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - child->sizeDelta[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, std::nullopt);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred[axis];
    if (surplus > 0) {
        if (totalFlexible[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred[axis] - PaddingOf(axis));
        else
            flexibleMultiplier = surplus / totalFlexible[axis];
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise this is how far the group is from minimum to
    // preferred: 300 between 200 and 400 gives 0.5, and below 200 it stays 0, so children keep
    // their minimum and overflow.
    if (totalMin[axis] != totalPreferred[axis])
        minMaxLerp = std::clamp((size - totalMin[axis]) / (totalPreferred[axis] - totalMin[axis]),
                                0.0f, 1.0f);
    for (RectTransform* child : children) {
        ChildSizes s = GetChildSizes(*child, axis);
        // With a surplus of 90 and a flexible total of 3, a child of flexible size 1 gets its
        // preferred size plus 30.
        float childSize =
            s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, std::nullopt);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine
