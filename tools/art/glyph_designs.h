// glyph_designs.h -- the intro's own letter shapes: one pixel grid per font cell, ten rows high,
// strokes two grid units thick. Both fonts and the logo are drawn from these grids.
#pragma once
#include <string>
#include <vector>

constexpr int glyph_grid_rows = 10;
constexpr int glyph_grid_max_width = 7;
constexpr int big_font_cells = 68;    // space..Z, Å Ä Ö £, [ \ ] ^ _
constexpr int mini_font_cells = 63;   // space..Z, Å Ä Ö £

// Rows top first, '#' ink and '.' empty, all rows of one glyph equally wide.
const std::vector<std::string>& glyph_design(int cell);

// The font cell that draws an ASCII character (lower case maps to capitals), or -1.
int glyph_cell_for(char c);

// Empty when every design is well formed, otherwise a line naming the first fault.
std::string check_glyph_designs();
