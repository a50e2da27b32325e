// pixel_mask.cpp -- one-bit picture operations.
#include "pixel_mask.h"

#include <algorithm>

#include "glyph_designs.h"

// Builds one-bit glyph pictures, enlarges them and resizes them. A Mask is a flat row-major byte
// array that make_mask starts blank; mask_at and set_mask check bounds, so a filter may look past
// an edge. scale3x and resample return new masks and leave their source alone, and resample
// thresholds the fractions that coverage computes.
Mask make_mask(int width, int height)
{
    Mask mask;
    mask.width = width;
    mask.height = height;
    mask.on.assign(static_cast<std::size_t>(width) * height, 0);
    return mask;
}

// Reading blank beyond the edges lets scale3x probe all eight neighbours of a border pixel with no
// special cases.
bool mask_at(const Mask& mask, int x, int y)
{
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return false;
    return mask.on[static_cast<std::size_t>(y) * mask.width + x] != 0;
}

void set_mask(Mask& mask, int x, int y, bool value)
{
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return;
    mask.on[static_cast<std::size_t>(y) * mask.width + x] = value ? 1 : 0;
}

Mask mask_from_glyph(int cell)
{
    const auto& rows = glyph_design(cell);
    // Row 0 sets the width for the whole mask, so no later row may be shorter: the character index
    // below is not checked.
    Mask mask = make_mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            set_mask(mask, x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
    return mask;
}

Mask scale3x(const Mask& source)
{
    Mask out = make_mask(source.width * 3, source.height * 3);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const bool a = mask_at(source, x - 1, y - 1), b = mask_at(source, x, y - 1);
            const bool c = mask_at(source, x + 1, y - 1), d = mask_at(source, x - 1, y);
            const bool e = mask_at(source, x, y), f = mask_at(source, x + 1, y);
            const bool g = mask_at(source, x - 1, y + 1), h = mask_at(source, x, y + 1);
            const bool i = mask_at(source, x + 1, y + 1);
            // A corner fires when its two adjoining neighbours agree and each differs from the one
            // opposite it. With b and d ink, f and h blank and e blank, top_left turns cell[0] to
            // ink; cell[1] follows only if c is ink, cell[3] only if g is. bottom_right is true as
            // well, but copies the blank f.
            const bool top_left = d == b && d != h && b != f;
            const bool top_right = b == f && b != d && f != h;
            const bool bottom_left = d == h && d != b && h != f;
            const bool bottom_right = h == f && d != h && b != f;
            bool cell[9];
            cell[0] = top_left ? d : e;
            cell[1] = (top_left && e != c) || (top_right && e != a) ? b : e;
            cell[2] = top_right ? f : e;
            cell[3] = (top_left && e != g) || (bottom_left && e != a) ? d : e;
            cell[4] = e;
            cell[5] = (top_right && e != i) || (bottom_right && e != c) ? f : e;
            cell[6] = bottom_left ? d : e;
            cell[7] = (bottom_left && e != i) || (bottom_right && e != g) ? h : e;
            cell[8] = bottom_right ? f : e;
            // Ink keeps its whole block so stroke ends stay square; only empty steps get filled.
            for (int k = 0; k < 9; ++k)
                set_mask(out, x * 3 + k % 3, y * 3 + k / 3, e || cell[k]);
        }
    }
    return out;
}

std::vector<float> coverage(const Mask& source, int width, int height)
{
    std::vector<float> out(static_cast<std::size_t>(width) * height, 0.0f);
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double covered = 0.0;
            for (int v = static_cast<int>(y0); v < y1 && v < source.height; ++v) {
                const double h = std::min(y1, v + 1.0) - std::max(y0, static_cast<double>(v));
                // Weights are overlap lengths: shrinking 3 columns to 2 gives sx = 1.5, so new
                // column 0 takes all of source column 0 and half of column 1.
                for (int u = static_cast<int>(x0); u < x1 && u < source.width; ++u) {
                    const double w = std::min(x1, u + 1.0) - std::max(x0, static_cast<double>(u));
                    if (mask_at(source, u, v))
                        covered += w * h;
                }
            }
            // Dividing by one new pixel's area in source units turns the sum into a fraction.
            out[static_cast<std::size_t>(y) * width + x] = static_cast<float>(covered / (sx * sy));
        }
    }
    return out;
}

Mask resample(const Mask& source, int width, int height)
{
    const std::vector<float> covered = coverage(source, width, height);
    Mask out = make_mask(width, height);
    for (std::size_t i = 0; i < covered.size(); ++i)
        out.on[i] = covered[i] >= 0.5f ? 1 : 0;
    return out;
}

void ink_columns(const Mask& mask, int& first, int& last)
{
    // With no ink both stay -1, and last - first + 1 would give 1, so test for -1 before taking a
    // width.
    first = -1;
    last = -1;
    for (int x = 0; x < mask.width; ++x) {
        for (int y = 0; y < mask.height; ++y) {
            if (mask_at(mask, x, y)) {
                if (first < 0)
                    first = x;
                // Columns run left to right, so the latest inked one wins and gaps between strokes
                // fall inside the range.
                last = x;
                break;
            }
        }
    }
}
