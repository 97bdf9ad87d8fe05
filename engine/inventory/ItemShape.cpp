/*
 * Builds, trims and turns item shapes held as 64-bit masks. A row takes 8 bits whatever the box's
 * width, so the same cell has the same bit in every shape, and two shapes are equal when sides and
 * mask are.
 */
#include "engine/inventory/ItemShape.h"

#include <algorithm>
#include <bit>

namespace eng {

namespace {

// A box of 3 x 2 sets bits 0 to 2 and 8 to 10, which is 0x707.
std::uint64_t BoxMask(int width, int height) {
    std::uint64_t mask = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) mask |= ItemShape::Bit(column, row);
    return mask;
}

}  // namespace

ItemShape ItemShape::Rectangle(int width, int height) {
    // With sides of at most 8 the highest bit is 7 * 8 + 7 = 63, so the shift in Bit stays inside
    // the mask.
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    return ItemShape(width, height, BoxMask(width, height));
}

ItemShape ItemShape::FromMask(int width, int height, std::uint64_t mask) {
    ItemShape box = Rectangle(width, height);
    mask &= box._mask;
    if (mask == 0) return box;
    // Empty outer rows and columns would keep the shape off the grid's edges for no reason.
    int left = MaxSide, top = MaxSide, right = -1, bottom = -1;
    for (int row = 0; row < box._height; ++row)
        for (int column = 0; column < box._width; ++column)
            if (mask & Bit(column, row)) {
                left = std::min(left, column);
                top = std::min(top, row);
                right = std::max(right, column);
                bottom = std::max(bottom, row);
            }
    // The covered cells move to the top-left corner. In a 3 x 3 box with bits 9 and 10 set, left
    // is 1, right 2, top and bottom 1, which gives a 2 x 1 shape with mask 3.
    std::uint64_t trimmed = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (mask & Bit(column, row)) trimmed |= Bit(column - left, row - top);
    return ItemShape(right - left + 1, bottom - top + 1, trimmed);
}

int ItemShape::CellCount() const {
    return std::popcount(_mask);
}

ItemShape ItemShape::Rotated(int quarterTurns) const {
    ItemShape shape = *this;
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3 turns
    // and 5 becomes 1.
    for (int turn = ((quarterTurns % 4) + 4) % 4; turn > 0; --turn) {
        // Clockwise: the old left column becomes the new top row.
        std::uint64_t mask = 0;
        // In a box 3 wide and 2 high, cell (0, 0) goes to (1, 0) and cell (0, 1) to (0, 0); the
        // sides then swap.
        for (int row = 0; row < shape._height; ++row)
            for (int column = 0; column < shape._width; ++column)
                if (shape.Covers(column, row)) mask |= Bit(shape._height - 1 - row, column);
        shape = ItemShape(shape._height, shape._width, mask);
    }
    return shape;
}

// Not always the box's corner: a shape whose top-left cell is empty and whose next cell is covered
// gives {1, 0}.
GridPosition ItemShape::AnchorOffset() const {
    for (int row = 0; row < _height; ++row)
        for (int column = 0; column < _width; ++column)
            if (Covers(column, row)) return {column, row};
    return {};
}

}  // namespace eng
