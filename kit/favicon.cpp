// favicon.cpp -- the logo's left end, averaged down to an icon and written as an ICO.
#include "kit/favicon.h"
#include <algorithm>
#include <cstdint>
#include <initializer_list>

// The logo's pixel at (x, y) of the square, or a transparent one outside the logo.
static const std::uint8_t* square_pixel(const Picture& logo, int side, int x, int y)
{
    static const std::uint8_t clear[4] = {0, 0, 0, 0};
    const int left = (side - std::min(logo.width, side)) / 2;   // a narrow logo is centred
    const int from_x = x - left;
    if (from_x < 0 || from_x >= logo.width || y >= logo.height)
        return clear;
    return &logo.rgba[(std::size_t(y) * logo.width + from_x) * 4];
}

// The square's cells [x0, x1) by [y0, y1) as one pixel: the opaque ones' mean colour, and their share
// as its alpha, so that the key's edge fades as the built-in favicon's does.
static void average_cell(const Picture& logo, int side, int x0, int x1, int y0, int y1, std::uint8_t* out)
{
    std::uint32_t sum[4] = {0, 0, 0, 0}, cells = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++cells) {
            const std::uint8_t* p = square_pixel(logo, side, x, y);
            for (int c = 0; c < 3; ++c)
                sum[c] += std::uint32_t(p[c]) * p[3];
            sum[3] += p[3];
        }
    for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
    out[3] = std::uint8_t((sum[3] + cells / 2) / cells);
}

Picture favicon_picture(const Picture& logo)
{
    Picture icon;
    if (logo.width <= 0 || logo.height <= 0)
        return icon;
    const int side = logo.height;
    icon.width = icon.height = favicon_side;
    icon.rgba.assign(std::size_t(favicon_side) * favicon_side * 4, 0);
    for (int y = 0; y < favicon_side; ++y)
        for (int x = 0; x < favicon_side; ++x) {
            const int x0 = x * side / favicon_side, y0 = y * side / favicon_side;
            const int x1 = std::max(x0 + 1, (x + 1) * side / favicon_side);
            const int y1 = std::max(y0 + 1, (y + 1) * side / favicon_side);
            average_cell(logo, side, x0, x1, y0, y1, &icon.rgba[(std::size_t(y) * favicon_side + x) * 4]);
        }
    return icon;
}

// One little-endian field of a header: its value and its width in bytes.
struct IcoField {
    std::uint32_t value;
    int bytes;
};

static void put_fields(std::vector<unsigned char>& out, std::initializer_list<IcoField> fields)
{
    for (const IcoField& f : fields)
        for (int i = 0; i < f.bytes; ++i)
            out.push_back(static_cast<unsigned char>(f.value >> (8 * i)));
}

std::vector<unsigned char> ico_of(const Picture& picture)
{
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || w > 256 || h > 256)
        return {};
    const std::uint32_t mask_row = std::uint32_t((w + 31) / 32 * 4);   // 1 bit a pixel, rows of 32 bits
    const std::uint32_t image = 40 + std::uint32_t(w) * h * 4 + mask_row * h;
    std::vector<unsigned char> ico;
    // The directory (reserved, an icon, one image), its entry (256 is written 0) and the BMP's
    // header, which counts the colour rows and the mask's rows together: twice the height.
    put_fields(ico, {{0, 2}, {1, 2}, {1, 2}});
    put_fields(
        ico,
        {{std::uint32_t(w & 0xff), 1}, {std::uint32_t(h & 0xff), 1}, {0, 2}, {1, 2}, {32, 2}, {image, 4}, {6 + 16, 4}});
    put_fields(ico, {{40, 4},
                     {std::uint32_t(w), 4},
                     {std::uint32_t(h) * 2, 4},
                     {1, 2},
                     {32, 2},
                     {0, 4},
                     {image - 40, 4},
                     {0, 4},
                     {0, 4},
                     {0, 4},
                     {0, 4}});
    for (int y = h - 1; y >= 0; --y)   // bottom row first, blue green red alpha
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &picture.rgba[(std::size_t(y) * w + x) * 4];
            ico.insert(ico.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = h - 1; y >= 0; --y) {   // the mask for readers without alpha: set is transparent
        std::vector<unsigned char> row(mask_row, 0);
        for (int x = 0; x < w; ++x)
            if (picture.rgba[(std::size_t(y) * w + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        ico.insert(ico.end(), row.begin(), row.end());
    }
    return ico;
}
