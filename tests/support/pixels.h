// pixels.h -- test helpers: display formats without a display, surfaces and pixel access.
#pragma once
#include <SDL.h>
#include <cstdint>

// Captures a 5-6-5 (16), 5-5-5 (15) or 8-8-8 (32) format as if a display of that depth were open.
void use_display_format(int depth);

// A software surface in the captured format, filled with value.
SDL_Surface* make_surface(int width, int height, std::uint32_t value = 0);

// A one-row font of cells glyph cells, every pixel ink but each cell's last column, which holds
// key_colour as the real fonts' gaps do; colour-keyed. Null when the surface cannot be made.
SDL_Surface* make_gapped_font(int cells, int cell_width, int cell_height, std::uint32_t ink);

// Frees every surface of scene and screen, which a test or fuzzer made itself, and zeroes both.
void free_test_scene();

// Reads or writes a pixel by the program's width rule (16-bit word up to depth 16, else 32-bit).
std::uint32_t pixel_at(SDL_Surface* s, int x, int y);
void set_pixel(SDL_Surface* s, int x, int y, std::uint32_t value);

// Opens the dummy-driver display at a depth (SDL_Init included); false when SDL refuses.
bool open_test_display(int depth);
