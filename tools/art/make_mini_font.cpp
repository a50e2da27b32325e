// make_mini_font.cpp -- writes the bar scroller's font: 63 cells of mini_cell_width x
// mini_cell_height in one row.
// The grids are drawn one grid unit per pixel in a gold-to-orange gradient, ringed by a dark
// outline so they read on the bright and the dark rows of the bar alike, with a one-pixel
// shadow below and to the right.
#include "assets/font_cells.h"
#include "bmp_image.h"
#include "font_sheet.h"
#include "glyph_designs.h"
#include "pixel_mask.h"

namespace {

constexpr int cell_width = mini_cell_width;
constexpr int cell_height = mini_cell_height;
constexpr int glyph_top = 2;   // grid row 0 lands here; the outline takes row 1
constexpr Rgb outline_colour = {48, 20, 4};
constexpr Rgb shadow_colour = {8, 6, 16};

// Pale yellow at the top, gold in the middle, deep orange at the foot.
Rgb gradient_colour(int grid_row)
{
    static const Rgb ramp[glyph_grid_rows] = {
        {255, 252, 200}, {255, 240, 150}, {255, 222, 96}, {255, 204, 56}, {255, 186, 40},
        {252, 166, 32},  {246, 144, 28},  {238, 122, 24}, {226, 100, 20}, {206, 78, 16},
    };
    return ramp[grid_row];
}

bool near_ink(const Mask& glyph, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (mask_at(glyph, x + dx, y + dy))
                return true;
    return false;
}

// Paints the glyph with its outline in a local picture, then its shadow under everything.
void draw_cell(Image& sheet, int cell)
{
    const Mask glyph = mask_from_glyph(cell);
    Image local = make_image(glyph.width + 2, glyph.height + 2, magenta);
    for (int y = -1; y <= glyph.height; ++y) {
        for (int x = -1; x <= glyph.width; ++x) {
            if (mask_at(glyph, x, y))
                put_pixel(local, x + 1, y + 1, gradient_colour(y));
            else if (near_ink(glyph, x, y))
                put_pixel(local, x + 1, y + 1, outline_colour);
        }
    }
    // Outline, glyph, outline and shadow: width + 3 columns, centred in the cell.
    const int origin_x = cell * cell_width + (cell_width - (glyph.width + 3)) / 2;
    const int origin_y = glyph_top - 1;
    for (int y = 0; y < local.height; ++y)
        for (int x = 0; x < local.width; ++x)
            if (!same_colour(pixel_at(local, x, y), magenta))
                put_pixel(sheet, origin_x + x + 1, origin_y + y + 1, shadow_colour);
    for (int y = 0; y < local.height; ++y)
        for (int x = 0; x < local.width; ++x)
            if (!same_colour(pixel_at(local, x, y), magenta))
                put_pixel(sheet, origin_x + x, origin_y + y, pixel_at(local, x, y));
}

}   // namespace

int main(int argc, char** argv)
{
    return write_font_sheet(argc, argv, {cell_width, cell_height, 1, mini_font_cells, draw_cell});
}
