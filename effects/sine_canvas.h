// sine_canvas.h -- what the sine scroller keeps from one frame to the next: the wave's rows by phase,
// and which columns of the canvas it painted. Only sine_scroller.cpp calls these.
#pragma once
#include "effects/glyph_map.h"
#include "shell/display.h"
#include "shell/surface_copy.h"
#include <SDL.h>
#include <cstdint>

struct Controls;

// Cells -1 to 25 of the real font, their starts left of the screen's right edge: the columns, and
// so the phases, one frame paints at most.
constexpr int frame_cells = (screen_width + big_cell_width - 1) / big_cell_width + 1;
constexpr int frame_columns = frame_cells * big_cell_width;

// Forgets every kept row once the controls that shape the wave differ from those the rows were
// computed with; call once per frame before kept_wave_row.
void prepare_wave_rows(const Controls& c);

// wave_row(phase, c) for a phase of 0 or more, with c the controls prepare_wave_rows last saw.
Sint16 kept_wave_row(std::int64_t phase, const Controls& c);

// Leaves the canvas as SDL_FillRect(canvas, nullptr, key_colour) does, and starts a new frame's
// record of painted columns.
void clear_canvas(SDL_Surface* canvas);

// Notes rows of a column painted this frame; at most one span per canvas x and frame.
void record_column(const ColumnSpan& rows);

// Leaves the screen as SDL_UpperBlit(canvas, nullptr, screen, nullptr) does.
void show_canvas(SDL_Surface* canvas);

// Notes on the screen's record what this frame's columns drew over, once they are on the screen.
void note_shown_columns(const SDL_Surface* canvas);

// True when, after clear_canvas, this frame's columns may be painted onto the screen as they are
// painted onto the canvas, in place of show_canvas: the canvas holds nothing but them, and the keyed
// copies would take it onto the screen at (0, 0) uncut. Asked before either surface is locked.
bool paint_screen_too(const SDL_Surface* canvas, const SDL_Surface* screen);
