// make_big_font.cpp -- writes the big scroller's font: 68 cells of big_cell_width x big_cell_height
// in one row.
// The scroller fills letters with copper colours row by row and only asks "magenta or not", so
// every pixel is either the colour key or plain white: no soft edge could survive that fill.
#include "assets/font_cells.h"
#include "bmp_image.h"
#include "font_sheet.h"
#include "glyph_designs.h"
#include "pixel_mask.h"

namespace {

constexpr int cell_width = big_cell_width;
constexpr int cell_height = big_cell_height;
constexpr Rgb ink = {255, 255, 255};

// Each grid unit becomes 3 x 3 pixels: a 7-unit letter is 21 x 30, leaving at least two empty
// columns on each side so neighbouring letters never touch.
void draw_cell(Image& sheet, int cell)
{
    const Mask big = scale3x(mask_from_glyph(cell));
    const int left = cell * cell_width + (cell_width - big.width) / 2;
    const int top = (cell_height - big.height) / 2;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            if (mask_at(big, x, y))
                put_pixel(sheet, left + x, top + y, ink);
}

}   // namespace

int main(int argc, char** argv)
{
    return write_font_sheet(argc, argv, {cell_width, cell_height, 0, big_font_cells, draw_cell});
}
