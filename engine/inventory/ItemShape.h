#pragma once

#include <cstdint>

namespace eng {

// A cell of a shape grid: column from the left, row from the top.
struct GridPosition {
    int column = 0;
    int row = 0;

    bool operator==(const GridPosition&) const = default;
    GridPosition operator+(const GridPosition& other) const {
        return {column + other.column, row + other.row};
    }
    GridPosition operator-(const GridPosition& other) const {
        return {column - other.column, row - other.row};
    }
};

// The cells an item covers, inside a box of at most 8 x 8 cells. Bit (row * 8 + column) of the mask is a
// covered cell; a shape always covers at least one cell, so it has an anchor.
class ItemShape {
public:
    static constexpr int MaxSide = 8;

    // One cell.
    ItemShape() = default;
    // Every cell of the box; sides are kept within 1 .. MaxSide.
    static ItemShape Rectangle(int width, int height);
    // Bits outside the box are dropped and the box shrinks to the covered cells; a mask that covers nothing
    // becomes the whole box.
    static ItemShape FromMask(int width, int height, std::uint64_t mask);
    static constexpr std::uint64_t Bit(int column, int row) {
        return std::uint64_t{1} << (row * MaxSide + column);
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint64_t Mask() const { return _mask; }
    bool Covers(int column, int row) const {
        return column >= 0 && row >= 0 && column < _width && row < _height && (_mask & Bit(column, row)) != 0;
    }
    int CellCount() const;

    // Turned clockwise by `quarterTurns` quarter turns (any integer; 4 is a full turn).
    ItemShape Rotated(int quarterTurns) const;
    // The first covered cell in row order: where the stack's anchor cell lies inside the box.
    GridPosition AnchorOffset() const;

    bool operator==(const ItemShape&) const = default;

private:
    ItemShape(int width, int height, std::uint64_t mask) : _width(width), _height(height), _mask(mask) {}

    int _width = 1;
    int _height = 1;
    std::uint64_t _mask = 1;
};

}  // namespace eng
