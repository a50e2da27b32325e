// font_sheet.h -- the common main of the font generators: one row of cells on magenta, written as BMP.
#pragma once
#include "bmp_image.h"

struct FontSheet {
    int cell_width;
    int cell_height;
    int first_cell;   // cells before it stay empty
    int cells;
    void (*draw_cell)(Image& sheet, int cell);
};

// Checks the glyph designs, draws every cell and writes argv[1]; the generator's exit status.
int write_font_sheet(int argc, char** argv, const FontSheet& font);
