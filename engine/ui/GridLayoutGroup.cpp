/*
 * Computes how many columns and rows a grid needs, reports the space they take, then sizes and
 * places the children. Work goes axis by axis: the horizontal pass must come first, because the
 * flexible row count is derived from the resulting width, and positions are written for both axes
 * in the vertical pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

int CeilDiv(int a, int b) {
    // Rounds up, so a partly filled line counts: 7 children in lines of 3 give (7 + 3 - 1) / 3 =
    // 3.
    return b <= 0 ? a : (a + b - 1) / b;
}

}  // namespace

int GridLayoutGroup::CellsThatFit(int axis) const {
    float step = cellSize[axis] + spacing[axis];
    if (step <= 0) return INT_MAX;
    // N cells have N - 1 gaps, so one spacing is added back: width 320 with cells of 100 and
    // spacing 10 gives 330 / 110 = 3. The small extra keeps float rounding from losing a cell that
    // fits exactly.
    float available = rectTransform().Size()[axis] - PaddingOf(axis) + spacing[axis] + 0.001f;
    return std::max(1, static_cast<int>(std::floor(available / step)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(RectChildren().size());
    int n = std::max(1, constraintCount);
    int minCells = 1, preferredCells = 1;
    if (axis == 0) {
        if (constraint == GridConstraint::FixedColumnCount)
            minCells = preferredCells = n;
        else if (constraint == GridConstraint::FixedRowCount)
            minCells = preferredCells = CeilDiv(count, n);
        else
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    } else {
        if (constraint == GridConstraint::FixedColumnCount)
            minCells = CeilDiv(count, n);
        else if (constraint == GridConstraint::FixedRowCount)
            minCells = n;
        else
            minCells = CeilDiv(count, CellsThatFit(0));
        preferredCells = minCells;
    }
    auto space = [&](int cells) {
        return PaddingOf(axis) + (cellSize[axis] + spacing[axis]) * static_cast<float>(cells) -
               spacing[axis];
    };
    SetLayoutInputForAxis(space(minCells), space(preferredCells), -1, axis);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    // Sizes on the first pass; positions need both axes, so they wait for the second.
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->anchorMin = child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    int count = static_cast<int>(children.size());
    // Without children the upper bound of the clamps below would be 0, less than their lower bound
    // of 1, which std::clamp does not allow.
    if (count == 0) return;
    int n = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cellsX = n;
        cellsY = CeilDiv(count, n);
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellsY = n;
        cellsX = CeilDiv(count, n);
    } else {
        cellsX = CellsThatFit(0);
        cellsY = CellsThatFit(1);
    }
    // Relies on the order of GridCorner: odd values are the right corners, values from 2 up the
    // lower ones.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = std::max(1, cellsX);
        // Counts the columns in use, so that a short grid is aligned by its real extent: 2
        // children with 3 fixed columns form a block 2 wide.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = std::max(1, cellsY);
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                  actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == GridAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors inside the used block: with 3 columns, index 0 goes to column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[i], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace engine
