// surface_copy.h -- same-format copies that stand in for SDL_UpperBlit on the frame's big surfaces.
// SDL 1.2 has no fast 4-byte colour-key blitter and its plain copy runs about 3x slower than memcpy.
// Each leaves every surface exactly as the SDL call it replaces, and makes that very call where its
// own loops do not apply: a surface outside the display format or locked, per-surface alpha or RLE
// on the source, a key other than key_colour, a lock that fails.
#pragma once
#include <SDL.h>

// On (the default), the copies run their own loops; off, each makes the SDL call it stands in for,
// so that a frame can be drawn both ways and compared. Set between frames only.
extern bool fast_copies;

// SDL_UpperBlit(src, nullptr, dst, nullptr) for an opaque src.
void copy_opaque(SDL_Surface* src, SDL_Surface* dst);

// SDL_UpperBlit(src, &from, dst, &to) for an opaque src, with to at (x, y).
void copy_opaque_area(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y);

// SDL_UpperBlit of the whole colour-keyed src with its top-left corner at (x, y) on dst.
void copy_keyed(SDL_Surface* src, SDL_Surface* dst, int x, int y);

// True when copy_keyed(src, dst, 0, 0) would run its own loops and land src uncut by dst's clip
// rectangle: then code that walks src itself may write the same pixels in its place.
bool copies_keyed_whole(const SDL_Surface* src, const SDL_Surface* dst);
