// scene.cpp -- makes every surface and text of the Scene at start-up, and frees them at the stop.
#include "assets/scene.h"
#include "assets/archive.h"
#include "assets/bitmap.h"
#include "assets/font_cells.h"
#include "base/display.h"
#include <cstdlib>

Scene scene = {};

static_assert(bar_strip_width == screen_width + mini_cell_width, "a glyph enters just off the screen");

// The bar is one vertical colour profile, the bar bitmap's first column, stretched across.
static void stretch_first_column(SDL_Surface* bar, SDL_Surface* clean_bar)
{
    SDL_Rect column = {0, 0, 1, Uint16(bar->h)};
    for (int x = 0; x < bar_strip_width; ++x) {
        // SDL_UpperBlit writes the clipped rectangle back into the destination one.
        SDL_Rect at = {Sint16(x), 0, 1, Uint16(bar->h)};
        SDL_UpperBlit(bar, &column, clean_bar, &at);
    }
}

static SDL_Surface* copy_of_clean_bar()
{
    SDL_Surface* strip = create_display_surface(SDL_HWSURFACE, bar_strip_width, scene.clean_bar->h);
    if (strip)
        SDL_UpperBlit(scene.clean_bar, nullptr, strip, nullptr);
    return strip;
}

void setup_bar_strips()
{
    SDL_Surface* bar = load_bitmap("palkki.bmp", false, true);
    if (!bar)
        return;
    scene.clean_bar = create_display_surface(SDL_HWSURFACE, bar_strip_width, bar->h);
    if (scene.clean_bar) {
        stretch_first_column(bar, scene.clean_bar);
        scene.bar_strips[0] = copy_of_clean_bar();
        scene.bar_strips[1] = copy_of_clean_bar();
    }
    SDL_FreeSurface(bar);   // the only surface freed before the stop
}

static void set_colour_key(SDL_Surface* surface) { SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key_colour); }

// The four bitmaps in their order of loading; the first that fails ends the set-up.
static bool load_scene_bitmaps()
{
    scene.mini_font = load_bitmap("minifontti.bmp", true, true);
    if (!scene.mini_font)
        return false;
    scene.logo = load_bitmap("logo.bmp", true, true);
    if (!scene.logo)
        return false;
    scene.copper_texture = load_bitmap("copper1.bmp", false, false);
    if (!scene.copper_texture)
        return false;
    scene.big_font = load_bitmap("fontti_perus.bmp", false, false);
    return scene.big_font != nullptr;
}

// Texts read from disk belong to the scene until free_scene; embedded bytes are never released.
static unsigned char* texts_from_disk[2];

static const unsigned char* fetch_text(const char* name, std::int32_t* size, unsigned char*& owned)
{
    unsigned char* text = archive_fetch_optional(name, size);
    if (text && !archive_holds(name))
        owned = text;
    return text;
}

int setup_scene()
{
    setup_bar_strips();
    if (!scene.clean_bar || !scene.bar_strips[0] || !scene.bar_strips[1])
        return 0;
    if (!load_scene_bitmaps())
        return 0;
    scene.big_glyph_width = big_cell_width;
    scene.big_glyph_height = big_cell_height;
    scene.star_layer = create_display_surface(SDL_HWSURFACE, screen_width, screen_height);
    if (!scene.star_layer)
        return 0;
    scene.sine_canvas = create_display_surface(SDL_HWSURFACE, screen_width, screen_height);
    if (!scene.sine_canvas)
        return 0;
    SDL_FillRect(scene.star_layer, nullptr, 0);
    // big_font was made without SDL_SRCCOLORKEY yet is keyed the same way; copper_texture never is.
    set_colour_key(scene.mini_font);
    set_colour_key(scene.big_font);
    set_colour_key(scene.logo);
    set_colour_key(scene.sine_canvas);
    SDL_FillRect(scene.sine_canvas, nullptr, key_colour);
    // A missing text stays null with length 0: the fetch leaves the size alone.
    scene.sine_text = fetch_text(sine_text_asset, &scene.sine_text_length, texts_from_disk[0]);
    scene.bar_text = fetch_text(bar_text_asset, &scene.bar_text_length, texts_from_disk[1]);
    return 1;
}

std::array<SDL_Surface**, 9> scene_surfaces(Scene& s)
{
    return {&s.bar_strips[0],  &s.bar_strips[1], &s.clean_bar,  &s.mini_font,  &s.logo,
            &s.copper_texture, &s.big_font,      &s.star_layer, &s.sine_canvas};
}

void free_scene()
{
    Scene& s = scene;
    for (SDL_Surface** surface : scene_surfaces(s))
        SDL_FreeSurface(*surface);   // null is allowed
    for (unsigned char*& text : texts_from_disk) {
        std::free(text);
        text = nullptr;
    }
    s = Scene{};
}
