// drawn_over.h -- where a frame's layers drew over the star layer's copy on the screen, so that the
// next frame copies back only those parts of the layer instead of all of it. Most of the layer is
// never drawn over: the bar, the logo and the text's columns cover about a fifth of the screen.
#pragma once
#include "shell/surface_copy.h"
#include <SDL.h>

// Notes that this frame drew over an area of target (cut to target's size here), or over the rows of
// columns. Notes for a surface other than the one the record was started for are ignored.
void note_drawn_over(const SDL_Surface* target, int x, int y, int w, int h);
void note_columns_drawn_over(const SDL_Surface* target, const ColumnSpan* spans, int count);

// Ends the record of target, or any record when target is null: its pixels may have changed in ways
// no note tells (a new video mode, the switch to full screen and back, another way of drawing), or a
// new surface may lie at a freed one's address. open_display, toggle_full_screen and setup_scene
// call it; code that makes its own screen or layer calls it too.
void forget_drawn_over(const SDL_Surface* target);

// Leaves target as copy_opaque(layer, target) does, for surfaces of which copies_opaque_whole holds.
// When the record was started for these very surfaces, target still holds the picture of the frame
// before: the layer as it was then, with only the noted parts drawn over; so only those are copied.
// Any other pair is copied whole. Either way a new record starts for layer and target.
void copy_layer_under_drawing(SDL_Surface* layer, SDL_Surface* target);
