// make_copper.cpp -- writes the copper texture: one column of 256 rows that the sine scroller
// pulls upward through its letters, wrapping around. Eight bands, each rising from a dim shade of
// its hue to a near-white peak and back, so a band joins its neighbours (and the last joins the
// first) at the dim ends without a seam.
#include <cmath>
#include <cstdio>

#include "bmp_image.h"

namespace {

constexpr int band_rows = 32;
constexpr int band_count = 8;
constexpr float floor_level = 0.22f;   // the dim ends stay visible against the black sky

const Rgb band_hues[band_count] = {
    {255, 116, 36},   // copper
    {255, 204, 40},   // gold
    {236, 40, 36},    // red
    {176, 60, 236},   // purple
    {48, 96, 255},    // blue
    {32, 214, 232},   // cyan
    {56, 226, 72},    // green
    {255, 80, 150},   // rose
};

Rgb band_colour(Rgb hue, int row_in_band)
{
    const float pi = 3.14159265f;
    const float t = (row_in_band + 0.5f) / band_rows;
    const float rise = std::sin(pi * t);   // 0 at both ends, 1 in the middle
    const float body = floor_level + (1.0f - floor_level) * std::pow(rise, 0.9f);
    const float peak = 200.0f * std::pow(rise, 10.0f);   // the white-hot centre line
    Rgb c{to_byte(hue.r * body + peak), to_byte(hue.g * body + peak), to_byte(hue.b * body + peak)};
    if (same_colour(c, magenta))
        c.g = 1;   // magenta would punch a hole in the letters
    return c;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    Image copper = make_image(1, band_rows * band_count, magenta);
    for (int band = 0; band < band_count; ++band)
        for (int row = 0; row < band_rows; ++row)
            put_pixel(copper, 0, band * band_rows + row, band_colour(band_hues[band], row));
    if (!write_bmp(argv[1], copper)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
