// bitmap.h -- turns a 24-bit uncompressed BMP asset into a surface in the display's format.
#pragma once
#include <SDL.h>

// A new surface owned by the caller, or null when the asset is missing or not a BMP of the form read.
SDL_Surface* load_bitmap(const char* name, bool colour_keyed, bool in_video_memory);
