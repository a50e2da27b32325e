// bitmap.h -- turns a 24-bit uncompressed BMP asset into a surface in the display's format.
#pragma once
#include <SDL.h>
#include <cstdint>

// The largest width or height the loader reads, in pixels: SDL 1.2 makes no surface 16,384 or more
// wide ("Width or height is too large").
constexpr std::int32_t largest_bitmap_side = 16383;

// A new surface owned by the caller, or null when the asset is missing, is not a BMP of the form
// read (positive width and height of at most largest_bitmap_side, 24 bits per pixel, no compression, every pixel
// row present from the header's pixel-data offset, which is 54 or more) or the surface cannot be made
// or locked. A null result leaves SDL_GetError() naming the asset: cannot load "logo.bmp": ...
// The creation flags set no colour key; the caller sets it with SDL_SetColorKey.
SDL_Surface* load_bitmap(const char* name, bool colour_keyed, bool in_video_memory);

// The flags load_bitmap hands SDL_CreateRGBSurface: SDL_SRCCOLORKEY for colour_keyed, SDL_HWSURFACE
// for in_video_memory. SDL may drop SDL_HWSURFACE from the surface it makes (no video memory).
Uint32 bitmap_creation_flags(bool colour_keyed, bool in_video_memory);

// Bytes per pixel row in the file: three per pixel, padded to a multiple of four.
std::int32_t bmp_row_stride(std::int32_t width);
