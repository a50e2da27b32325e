// pixels.cpp -- test helpers for formats, surfaces and pixels.
#include "tests/support/pixels.h"
#include "assets/scene.h"
#include "base/display.h"
#include "base/pixels.h"
#include <cstring>
#include <initializer_list>

// Fills in SDL pixel formats by hand, so that tests can make, fill and read surfaces without
// opening a display. A format must be captured before the surface and pixel helpers are used,
// because they follow it. Depths other than 16 and 15 get the 32-bit layout.
static SDL_PixelFormat format_of(int depth)
{
    SDL_PixelFormat f;
    // Zeroing also supplies what the branches leave out: a null palette, no alpha mask, and losses
    // of 0 at 32 bits, where channels keep all 8 bits.
    std::memset(&f, 0, sizeof f);
    if (depth == 16) {
        f.BitsPerPixel = 16;
        f.BytesPerPixel = 2;
        // A loss is 8 minus the channel's bits. Red 255 becomes 255 >> 3 = 31, and 31 << 11 is
        // 0xF800, the whole red mask.
        f.Rloss = 3;
        f.Gloss = 2;
        f.Bloss = 3;
        f.Rshift = 11;
        f.Gshift = 5;
        f.Bshift = 0;
        f.Rmask = 0xF800;
        f.Gmask = 0x07E0;
        f.Bmask = 0x001F;
    } else if (depth == 15) {
        f.BitsPerPixel = 15;
        f.BytesPerPixel = 2;
        f.Rloss = 3;
        f.Gloss = 3;
        f.Bloss = 3;
        f.Rshift = 10;
        f.Gshift = 5;
        f.Bshift = 0;
        f.Rmask = 0x7C00;
        f.Gmask = 0x03E0;
        f.Bmask = 0x001F;
    } else {
        f.BitsPerPixel = 32;
        f.BytesPerPixel = 4;
        f.Rshift = 16;
        f.Gshift = 8;
        f.Bshift = 0;
        f.Rmask = 0xFF0000;
        f.Gmask = 0x00FF00;
        f.Bmask = 0x0000FF;
    }
    return f;
}

void use_display_format(int depth) { capture_display_format(format_of(depth)); }

SDL_Surface* make_surface(int width, int height, std::uint32_t value)
{
    SDL_Surface* s = create_display_surface(SDL_SWSURFACE, width, height);
    if (s)
        SDL_FillRect(s, nullptr, value);
    return s;
}

void free_test_scene()
{
    free_scene();
    SDL_FreeSurface(screen);   // null is allowed
    // Cleared so that a second call does not free the same surface again.
    screen = nullptr;
}

SDL_Surface* make_gapped_font(int cells, int cell_width, int cell_height, std::uint32_t ink)
{
    SDL_Surface* font = make_surface(cells * cell_width, cell_height, ink);
    if (!font)
        return nullptr;
    // With cells 10 wide the gaps fall on columns 9, 19, 29 and so on, leaving 9 columns of ink in
    // each.
    for (int x = cell_width - 1; x < font->w; x += cell_width) {
        SDL_Rect gap = {Sint16(x), 0, 1, Uint16(cell_height)};
        SDL_FillRect(font, &gap, key_colour);
    }
    SDL_SetColorKey(font, SDL_SRCCOLORKEY, key_colour);
    return font;
}

std::uint32_t pixel_at(SDL_Surface* s, int x, int y)
{
    // The explicit type argument selects the pointer-returning template, not this function, so
    // there is no recursion.
    if (wide_pixels())
        return *pixel_at<std::uint32_t>(s, x, y);
    return *pixel_at<std::uint16_t>(s, x, y);
}

void set_pixel(SDL_Surface* s, int x, int y, std::uint32_t value)
{
    if (wide_pixels())
        *pixel_at<std::uint32_t>(s, x, y) = value;
    else
        *pixel_at<std::uint16_t>(s, x, y) = std::uint16_t(value);
}

bool open_test_display(int depth)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    return open_display(false, screen_width, screen_height, depth) == 1;
}
