// glyph_map.h -- a text byte's cell in a one-row bitmap font, shared by both scrollers and the kit's
// text check; the fonts' cell sizes and counts are assets/font_cells.h.
#pragma once

// The cell of one text byte: -1 for control bytes (below 32), -128..127 otherwise; lower-case
// letters share the upper-case cells. Any negative result draws nothing in either scroller.
int glyph_index(unsigned char byte);
