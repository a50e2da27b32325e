// glyph_designs.h -- the intro's own letter shapes: one pixel grid per font cell, ten rows high,
// strokes two grid units thick. Both fonts and the logo are drawn from these grids.
#pragma once
#include <string>
#include <vector>

#include "assets/font_cells.h"   // the fonts' cell counts
#include "effects/glyph_map.h"   // the cell numbering

constexpr int glyph_grid_rows = 10;
constexpr int glyph_grid_max_width = 7;

// Rows top first, '#' ink and '.' empty, all rows of one glyph equally wide; cells numbered as
// glyph_index numbers them.
const std::vector<std::string>& glyph_design(int cell);

// Empty when every design is well formed, otherwise a line naming the first fault.
std::string check_glyph_designs();
