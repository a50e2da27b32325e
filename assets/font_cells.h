// font_cells.h -- the two bitmap fonts' cell sizes and cell counts: the font generators in tools/art
// draw to them, setup_scene and both scrollers read them; nothing changes them.
#pragma once

constexpr int mini_cell_width = 10;   // the bar scroller's font, "minifontti.bmp"
constexpr int mini_cell_height = 15;
constexpr int big_cell_width = 25;   // the sine scroller's font, "fontti_perus.bmp"
constexpr int big_cell_height = 32;

// How many cells each font draws, from cell 0 (space) up: the big one space..Z, Å Ä Ö £ and
// [ \ ] ^ _; the small one stops after £.
constexpr int big_font_cells = 68;
constexpr int mini_font_cells = 63;
