// sine_canvas.h -- which columns of the sine canvas the scroller painted, so that a frame re-keys and
// shows only those in place of a fill and a keyed blit of the whole canvas. Only sine_scroller.cpp
// calls these, and nothing else may write into the canvas between its frames.
#pragma once
#include <SDL.h>
#include <cstdint>

// Rows first_row..last_row (both included) of canvas column x: a part of the canvas that may hold
// something other than key_colour.
struct ColumnSpan {
    std::int16_t x;
    std::int16_t first_row;
    std::int16_t last_row;
};

// Leaves the canvas as SDL_FillRect(canvas, nullptr, key_colour) does, and starts a new frame's
// record of painted columns.
void clear_canvas(SDL_Surface* canvas);

// Notes rows of a column painted this frame; at most one span per canvas x and frame.
void record_column(const ColumnSpan& rows);

// Leaves the screen as SDL_UpperBlit(canvas, nullptr, screen, nullptr) does.
void show_canvas(SDL_Surface* canvas);

// No canvas described, as at program start: the next clear fills whole.
void reset_sine_canvas();
