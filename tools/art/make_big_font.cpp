// make_big_font.cpp -- writes the big scroller's font: 68 cells of 25 x 32 in one row.
// The scroller fills letters with copper colours row by row and only asks "magenta or not", so
// every pixel is either the colour key or plain white: no soft edge could survive that fill.
#include <cstdio>

#include "bmp_image.h"
#include "glyph_designs.h"
#include "pixel_mask.h"

namespace {

constexpr int cell_width = 25;
constexpr int cell_height = 32;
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    const std::string fault = check_glyph_designs();
    if (!fault.empty()) {
        std::fprintf(stderr, "glyph designs: %s\n", fault.c_str());
        return 1;
    }
    Image sheet = make_image(cell_width * big_font_cells, cell_height, magenta);
    for (int cell = 0; cell < big_font_cells; ++cell)
        draw_cell(sheet, cell);
    if (!write_bmp(argv[1], sheet)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
