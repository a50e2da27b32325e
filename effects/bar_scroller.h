// bar_scroller.h -- small text scrolling through the bar at the bottom, bar_shift pixels per frame;
// only step_bar_scroller writes into the bar strips.
#pragma once
#include <cstdint>

struct SDL_Surface;   // SDL's; the header stays free of SDL for the art tools

constexpr int bar_screen_y = 450;   // screen row of the bar's top; the bar reaches the bottom edge
constexpr int bar_shift = 3;        // pixels per frame

// The bar's scroll state: zero at start and after reset_bar_scroller, advanced once per frame.
struct BarScroll {
    std::int32_t current_strip;   // 0 or 1: the strip holding the newest bar image
    std::int32_t pixel_count;     // 0..9, pixels scrolled since the last glyph entered
    std::int32_t text_pos;        // next byte of the bar text to read; 0 for an empty text
};

BarScroll& bar_scroll();   // the one state; outside bar_scroller.cpp only tests and fuzzers write it

// The state as at program start.
void reset_bar_scroller();

// Shifts the newest strip bar_shift pixels left into the other one, lets a glyph enter at the right
// end every mini_cell_width pixels, and shows the strip that was newest before the shift: the bar on the screen
// lags one frame behind its strips.
void step_bar_scroller();

// Blits the glyph of character from font (cells in one row) onto target at (x, y); a character
// without a cell draws nothing, and the font's colour key keeps its transparent pixels out.
void draw_mini_glyph(unsigned char character, SDL_Surface* font, SDL_Surface* target, int x, int y, int cell_width,
                     int cell_height);
