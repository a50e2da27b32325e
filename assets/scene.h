// scene.h -- every surface and text the effects draw with; setup_scene makes them at start-up and
// free_scene frees them at the stop.
#pragma once
#include <SDL.h>
#include <array>
#include <cstdint>

constexpr const char* sine_text_asset = "scrolltext.txt";   // the big scroller's text
constexpr const char* bar_text_asset = "scrolltext2.txt";   // the bar's text

constexpr int bar_strip_width = 650;   // the screen's width and one mini cell beyond it, where glyphs enter

struct Scene {
    SDL_Surface* bar_strips[2];       // the bar scroller's strips, bar_strip_width x the height of
                                      // "palkki.bmp", used in turn
    SDL_Surface* clean_bar;           // the empty bar, same size
    SDL_Surface* mini_font;           // mini_cell_width x mini_cell_height cells, colour-keyed
    SDL_Surface* logo;                // colour-keyed
    SDL_Surface* copper_texture;      // column 0: one colour per row
    SDL_Surface* big_font;            // one row of cells, colour-keyed
    std::int32_t big_glyph_width;     // big_cell_width: the cell size the sine scroller steps by
    std::int32_t big_glyph_height;    // big_cell_height
    SDL_Surface* star_layer;          // screen-sized, opaque background
    SDL_Surface* sine_canvas;         // screen-sized, colour-keyed
    const unsigned char* sine_text;   // bytes of the big scroller's text, no terminator
    std::int32_t sine_text_length;    // bytes
    const unsigned char* bar_text;    // bytes of the bar's text, no terminator
    std::int32_t bar_text_length;     // bytes
};

// Every surface field of a scene, for code that frees, converts or checks them all.
std::array<SDL_Surface**, 9> scene_surfaces(Scene& s);

extern Scene scene;   // zero until setup_scene and again after free_scene

// Makes clean_bar and both bar strips from "palkki.bmp": every column is the bitmap's column 0.
// All three stay null when the bitmap cannot be loaded, the strips also when clean_bar cannot be made.
void setup_bar_strips();

// 1 when every bitmap loaded and every surface was made, whether or not the texts were found (a
// missing text stays null with length 0, and so does one on disk that is refused, which is reported
// on standard error); 0 at the first failure, later fields untouched and
// SDL_GetError() saying why. Called on a zero scene, after open_display; fetches each asset once.
int setup_scene();

// Frees every surface and every text read from disk, and zeroes the scene; before SDL_Quit, also
// after a setup_scene that failed half-way.
void free_scene();
