// bar_scroller.h -- small text scrolling through the bar at the bottom, 3 pixels per frame.
#pragma once
#include <SDL.h>
#include <cstdint>

struct BarScroll {
    std::int32_t current_strip;   // 0 or 1: the strip holding the newest bar image
    std::int32_t pixel_count;     // 0..9, pixels scrolled since the last glyph entered
    std::int32_t text_pos;        // next byte of the bar text to read
};

BarScroll& bar_scroll();

void step_bar_scroller();
void draw_mini_glyph(unsigned char character, SDL_Surface* font, SDL_Surface* target, int x, int y,
                     int cell_width, int cell_height);
