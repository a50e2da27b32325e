// art_preview.cpp -- composes one 640 x 480 mock-up frame from the committed assets, so the
// fonts, logo, copper and bar can be judged together the way a viewer meets them: straight test
// lines of both fonts on top, a copper-filled sine line in the middle, the logo on its floor
// (logo_floor_y) and the bar at bar_screen_y. Not the intro's renderer, only a picture of what it
// should look like.
//   art_preview DATA_DIR OUTPUT.bmp
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/font_cells.h"
#include "bmp_image.h"
#include "effects/bar_scroller.h"
#include "effects/glyph_map.h"
#include "effects/logo.h"
#include "glyph_designs.h"

namespace {

constexpr int screen_width = 640;
constexpr int screen_height = 480;

struct Assets {
    Image big_font, mini_font, logo, copper, bar;
};

bool load_assets(const std::string& dir, Assets& assets)
{
    return read_bmp(dir + "/fontti_perus.bmp", assets.big_font) &&
           read_bmp(dir + "/minifontti.bmp", assets.mini_font) && read_bmp(dir + "/logo.bmp", assets.logo) &&
           read_bmp(dir + "/copper1.bmp", assets.copper) && read_bmp(dir + "/palkki.bmp", assets.bar);
}

// A fixed scatter of stars, each with a fading trail to its left as if flying past.
void draw_stars(Image& frame)
{
    unsigned seed = 12345;
    for (int i = 0; i < 140; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % screen_width);
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 8) % 440);
        const int trail = 2 + i % 9;
        for (int k = 0; k < trail; ++k) {
            const std::uint8_t level = to_byte(255.0f * (1.0f - static_cast<float>(k) / trail));
            put_pixel(frame, x - k, y, Rgb{level, level, level});
        }
    }
}

// Copies a glyph's non-magenta pixels; with a copper texture each row takes the copper colour.
void draw_glyph(Image& frame, const Image& font, int cell_width, int cell, int x, int y, const Image* copper,
                int copper_phase)
{
    for (int v = 0; v < font.height; ++v) {
        for (int u = 0; u < cell_width; ++u) {
            const Rgb c = pixel_at(font, cell * cell_width + u, v);
            if (same_colour(c, magenta) || y + v < 0 || y + v >= screen_height)
                continue;
            if (!copper) {
                put_pixel(frame, x + u, y + v, c);
                continue;
            }
            const int row = ((y + v + copper_phase) % copper->height + copper->height) % copper->height;
            put_pixel(frame, x + u, y + v, pixel_at(*copper, 0, row));
        }
    }
}

void draw_line(Image& frame, const Image& font, int cell_width, const std::string& text, int x, int y,
               const Image* copper, double wave_height)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cell = glyph_index(static_cast<unsigned char>(text[i]));
        const int gx = x + static_cast<int>(i) * cell_width;
        const int wave = static_cast<int>(std::lround(wave_height * std::sin(gx * 0.018)));
        if (cell >= 0 && (cell + 1) * cell_width <= font.width)
            draw_glyph(frame, font, cell_width, cell, gx, y + wave, copper, 40);
    }
}

void draw_keyed(Image& frame, const Image& picture, int x, int y)
{
    for (int v = 0; v < picture.height; ++v)
        for (int u = 0; u < picture.width; ++u)
            if (!same_colour(pixel_at(picture, u, v), magenta))
                put_pixel(frame, x + u, y + v, pixel_at(picture, u, v));
}

void draw_bar(Image& frame, const Assets& assets, const std::string& text)
{
    for (int v = 0; v < assets.bar.height; ++v)
        for (int x = 0; x < screen_width; ++x)
            put_pixel(frame, x, bar_screen_y + v, pixel_at(assets.bar, 0, v));
    draw_line(frame, assets.mini_font, mini_cell_width, text, 4, bar_screen_y + 1, nullptr, 0.0);
}

}   // namespace

int main(int argc, char** argv)
{
    Assets assets;
    if (argc != 3 || !load_assets(argv[1], assets)) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUTPUT.bmp (DATA_DIR holding the five BMPs)\n", argv[0]);
        return 2;
    }
    Image frame = make_image(screen_width, screen_height, Rgb{0, 0, 0});
    draw_stars(frame);
    draw_line(frame, assets.big_font, big_cell_width, "PACK MY BOX WITH FIVE", 8, 8, nullptr, 0.0);
    draw_line(frame, assets.big_font, big_cell_width, "DOZEN LIQUOR JUGS!? 0123", 8, 44, nullptr, 0.0);
    draw_line(frame, assets.big_font, big_cell_width, "456789 ,.:;'\"()[]<=>+-*/", 8, 80, nullptr, 0.0);
    draw_line(frame, assets.mini_font, mini_cell_width,
              "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. 0123456789 !?#$%&@", 0, 118, nullptr, 0.0);
    draw_line(frame, assets.big_font, big_cell_width, "WELCOME TO COPPERLINE ...", 0, 205, &assets.copper, 50.0);
    draw_keyed(frame, assets.logo, (screen_width - assets.logo.width) / 2, logo_floor_y);
    draw_bar(frame, assets, "*** COPPERLINE *** KEYS: LEFT = FASTER, RIGHT = SLOWER, ESC");
    if (!write_bmp(argv[2], frame)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
