// font_sheet.cpp -- see font_sheet.h.
#include "font_sheet.h"

#include <cstdio>
#include <string>

#include "glyph_designs.h"

int write_font_sheet(int argc, char** argv, const FontSheet& font)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    // Checked before anything is drawn, so a faulty design leaves an existing output file
    // untouched.
    const std::string fault = check_glyph_designs();
    if (!fault.empty()) {
        std::fprintf(stderr, "glyph designs: %s\n", fault.c_str());
        return 1;
    }
    Image sheet = make_image(font.cell_width * font.cells, font.cell_height, magenta);
    // cells is the end index as well as the sheet's width in cells: first_cell 2 with cells 5
    // draws 2, 3 and 4.
    for (int cell = font.first_cell; cell < font.cells; ++cell)
        font.draw_cell(sheet, cell);
    if (!write_bmp(argv[1], sheet)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
