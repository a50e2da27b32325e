// sine_wave.h -- the big scroller's wave: the canvas row of each column's top by its phase, and the
// rows kept from one frame to the next. Only sine_scroller.cpp keeps rows; anyone may ask wave_row.
#pragma once
#include "assets/font_cells.h"
#include "base/display.h"
#include <SDL.h>
#include <cstdint>

struct Controls;

constexpr int wave_baseline = 160;   // canvas row of a glyph's top where the wave is zero

// Cells -1 to 25 of the real font, their starts left of the screen's right edge: the columns, and
// so the phases, one frame paints at most.
constexpr int frame_cells = (screen_width + big_cell_width - 1) / big_cell_width + 1;
constexpr int frame_columns = frame_cells * big_cell_width;

// The canvas row of the top pixel of a column at this phase: wave_baseline plus the truncated sine
// term and, with tan_wave, the truncated tangent term, kept modulo 65536 as a rectangle coordinate.
// A term that is not a number or beyond 64 bits (period 0, the tangent's poles) counts as 0.
Sint16 wave_row(std::int64_t phase, const Controls& c);

// Forgets every kept row once the controls that shape the wave differ from those the rows were
// computed with; call once per frame before kept_wave_row.
void prepare_wave_rows(const Controls& c);

// wave_row(phase, c) for a phase of 0 or more, with c the controls prepare_wave_rows last saw.
Sint16 kept_wave_row(std::int64_t phase, const Controls& c);

// Nothing kept, as at program start.
void reset_wave_rows();
