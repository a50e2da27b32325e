// enlarge.cpp -- the placement's arithmetic and the enlargement, row by row.
#include "base/enlarge.h"
#include "base/display.h"
#include "base/pixels.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

// Along one side: the factor's span centred in the window, or the picture's centre cut to it.
static void place_side(int picture, int window, int factor, int& window_at, int& picture_at, int& span)
{
    const int enlarged = picture * factor;
    if (enlarged <= window) {
        window_at = (window - enlarged) / 2;
        picture_at = 0;
        span = enlarged;
    } else {
        window_at = 0;
        picture_at = (picture - window) / 2;
        span = window;
    }
}

Placement place_picture(int picture_width, int picture_height, int window_width, int window_height)
{
    Placement p = {};
    p.factor = std::max(1, std::min(window_width / picture_width, window_height / picture_height));
    place_side(picture_width, window_width, p.factor, p.window_x, p.picture_x, p.width);
    place_side(picture_height, window_height, p.factor, p.window_y, p.picture_y, p.height);
    return p;
}

// Across one row: each pixel factor times. A factor known at compile time (Factor above 0) lets the
// compiler unroll the inner loop and vectorise the row; 0 takes placement's factor.
template <typename Pixel, int Factor>
static void enlarge_row(const Pixel* from, Pixel* to, int columns, int factor)
{
    const int f = Factor > 0 ? Factor : factor;
    for (int x = 0; x < columns; ++x)
        for (int i = 0; i < f; ++i)
            to[x * f + i] = from[x];
}

// Each picture row enlarged once, then copied down factor - 1 times.
template <typename Pixel, int Factor>
static void enlarge_rows(const SDL_Surface* picture, SDL_Surface* window, const Placement& p)
{
    const int f = p.factor;
    const int columns = p.width / f;   // whole picture pixels across: the width is a multiple of f
    const std::size_t row_bytes = std::size_t(p.width) * sizeof(Pixel);
    for (int y = 0; y < p.height; y += f) {
        const Pixel* from = pixel_at<const Pixel>(picture, p.picture_x, p.picture_y + y / f);
        Pixel* to = pixel_at<Pixel>(window, p.window_x, p.window_y + y);
        enlarge_row<Pixel, Factor>(from, to, columns, f);
        for (int copy = 1; copy < f && y + copy < p.height; ++copy)
            std::memcpy(pixel_at<Pixel>(window, p.window_x, p.window_y + y + copy), to, row_bytes);
    }
}

// The factors a 1920x1080 to 2560x1440 screen gives have rows of their own; others share one.
template <typename Pixel>
static void enlarge_by_factor(const SDL_Surface* picture, SDL_Surface* window, const Placement& p)
{
    switch (p.factor) {
    case 1: enlarge_rows<Pixel, 1>(picture, window, p); break;
    case 2: enlarge_rows<Pixel, 2>(picture, window, p); break;
    case 3: enlarge_rows<Pixel, 3>(picture, window, p); break;
    default: enlarge_rows<Pixel, 0>(picture, window, p); break;
    }
}

void enlarge_picture(const SDL_Surface* picture, SDL_Surface* window, const Placement& placement)
{
    if (wide_pixels())
        enlarge_by_factor<std::uint32_t>(picture, window, placement);
    else
        enlarge_by_factor<std::uint16_t>(picture, window, placement);
}
