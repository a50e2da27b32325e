// glyph_map.h -- a text byte's cell in a one-row bitmap font, shared by both scrollers, and the
// fonts' cell sizes, which the font generators in tools/art draw to.
#pragma once

constexpr int mini_cell_width = 10;   // the bar scroller's font, "minifontti.bmp"
constexpr int mini_cell_height = 15;
constexpr int big_cell_width = 25;   // the sine scroller's font, "fontti_perus.bmp"
constexpr int big_cell_height = 32;

// How many cells each font draws, from cell 0 (space) up: the big one space..Z, Å Ä Ö £ and
// [ \ ] ^ _; the small one stops after £.
constexpr int big_font_cells = 68;
constexpr int mini_font_cells = 63;

// The cell of one text byte: -1 for control bytes (below 32), -128..127 otherwise; lower-case
// letters share the upper-case cells. Any negative result draws nothing in either scroller.
int glyph_index(unsigned char byte);
