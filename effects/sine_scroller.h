// sine_scroller.h -- the big text on its wave, filled with upward-moving copper bands; only
// step_sine_scroller writes into the sine canvas.
#pragma once
#include <SDL.h>
#include <cstdint>

struct Controls;

constexpr int wave_baseline = 160;   // canvas row of a glyph's top where the wave is zero

// The scroller's state: zero at start, advanced once per frame, never reset. The counters wrap
// through their unsigned range instead of overflowing.
struct SineScroll {
    std::int32_t text_pos;       // byte of the text shown in cell 0
    std::int32_t pixel_offset;   // 0..24, pixels the text has moved inside one cell
    std::int32_t phase_base;     // wave phase of column 0 of cell 0; +scroll_speed+2 per frame
    std::int32_t copper_frame;   // copper row shown at canvas row 0; +1 per frame, kept below the
                                 // copper height after each frame so the bands never jump
};

SineScroll& sine_scroll();   // the one state; outside its module only tests, fuzzers and the soak set it

// Redraws the sine canvas from the text, the wave and the copper bands, advances the scroll and
// blits the canvas, colour-keyed, onto the screen. Canvas and screen end as after SDL_FillRect of the
// whole canvas with key_colour, the drawing and SDL_UpperBlit of the whole canvas; the scroller
// reaches that by touching only the columns it painted this frame and the one before, so between
// steps nothing else may write into the canvas. A canvas new to the scroller (another surface, size,
// pitch or key_colour) is filled whole once; a new surface at a freed one's address must come filled
// with key_colour, as setup_scene leaves it.
void step_sine_scroller();

// The canvas row of the top pixel of a column at this phase: wave_baseline plus the truncated sine
// term and, with tan_wave, the truncated tangent term, kept modulo 65536 as a rectangle coordinate.
// A term that is not a number or beyond 64 bits (period 0, the tangent's poles) counts as 0.
Sint16 wave_row(std::int64_t phase, const Controls& c);

// Copies column sx of font's glyph rows into column dx of canvas from row dy down, painting every
// opaque font pixel in the copper colour of its canvas row. Columns outside either surface and rows
// outside the canvas or the font are dropped. The caller holds the locks of font, canvas and
// scene.copper_texture.
void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy);
