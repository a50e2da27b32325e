// sine_scroller.h -- the big text on its wave, filled with upward-moving copper bands; only
// step_sine_scroller writes into the sine canvas.
#pragma once
#include "effects/sine_wave.h"
#include <SDL.h>
#include <cstdint>

// The scroller's state: zero at start, advanced once per frame. The counters wrap through their
// unsigned range instead of overflowing.
struct SineScroll {
    std::int32_t text_pos;       // byte of the text shown in cell 0
    std::int32_t pixel_offset;   // 0..24, pixels the text has moved inside one cell
    std::int32_t phase_base;     // wave phase of column 0 of cell 0; +scroll_speed+2 per frame
    std::int32_t copper_frame;   // copper row shown at canvas row 0; +1 per frame, kept below the
                                 // copper height after each frame so the bands never jump
};

SineScroll& sine_scroll();   // the one state; outside its module only tests, fuzzers and the soak set it

// Redraws the sine canvas from the text, the wave and the copper bands, advances the scroll and
// blits the canvas, colour-keyed, onto the screen: canvas and screen end as after SDL_FillRect of
// the whole canvas with key_colour, the drawing and SDL_UpperBlit of the whole canvas. Between steps
// nothing else may write into the canvas (sine_canvas.h says why).
void step_sine_scroller();

// The state, the kept wave rows and the canvas's record as at program start.
void reset_sine_scroller();

// Copies column sx of font's glyph rows into column dx of canvas from row dy down, painting every
// opaque font pixel in the copper colour of its canvas row. Columns outside either surface and rows
// outside the canvas or the font are dropped. The caller holds the locks of font, canvas and
// scene.copper_texture.
void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy);
