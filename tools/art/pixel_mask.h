// pixel_mask.h -- one-bit pictures: glyph grids, their smooth 3x enlargement, and resampling.
#pragma once
#include <cstdint>
#include <vector>

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> on;   // 1 where ink, row-major
};

Mask make_mask(int width, int height);
bool mask_at(const Mask& mask, int x, int y);   // false outside
void set_mask(Mask& mask, int x, int y, bool value);

// The design of a font cell, exactly its own width and ten rows.
Mask mask_from_glyph(int cell);

// Every pixel becomes 3x3; the empty side of each stair step gets Scale3x's corner fill, so
// diagonals and rounded corners smooth out while ink blocks (and square stroke ends) stay whole.
Mask scale3x(const Mask& source);

// Area-sampled resize: the fraction of each new pixel that the source's ink covers.
std::vector<float> coverage(const Mask& source, int width, int height);

// Area-sampled resize to any size; a pixel is ink when at least half of the source under it is.
Mask resample(const Mask& source, int width, int height);

// Leftmost and rightmost ink columns; both -1 for an empty mask.
void ink_columns(const Mask& mask, int& first, int& last);
