// sine_scroller.h -- the big text on its wave, filled with upward-moving copper bands.
#pragma once
#include <SDL.h>
#include <cstdint>

struct SineScroll {
    std::int32_t text_pos;       // byte of the text shown in cell 0
    std::int32_t pixel_offset;   // 0..24, pixels the text has moved inside one cell
    std::int32_t phase_base;     // wave phase of column 0 of cell 0
    std::int32_t copper_frame;   // frames drawn; picks the copper row
};

SineScroll& sine_scroll();

void step_sine_scroller();
void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy);
