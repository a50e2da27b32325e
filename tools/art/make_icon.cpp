// make_icon.cpp -- the desktop icon: the logo's first letter, cut from logo.bmp, on a dark rounded
// tile with a few stars, as RGBA PNG files of the sizes asked for.
// Usage: art_icon LOGO.bmp OUT_PREFIX SIZE... writes OUT_PREFIX-SIZE.png for each size.
#include <zlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_image.h"

namespace {

constexpr int samples = 4;              // per axis and pixel: smooth edges at every size
constexpr double letter_share = 0.74;   // of the tile's height
constexpr double corner_share = 0.18;   // corner radius, of the tile's size
constexpr Rgb tile_top = {22, 16, 52};
constexpr Rgb tile_bottom = {2, 2, 8};
constexpr int star_count = 14;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;   // premultiplied, 0..255
};

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

bool is_ink(const Image& logo, int x, int y) { return !same_colour(pixel_at(logo, x, y), magenta); }

bool column_has_ink(const Image& logo, int x)
{
    for (int y = 0; y < logo.height; ++y)
        if (is_ink(logo, x, y))
            return true;
    return false;
}

// The first letter: from the first inked column to the first empty one after it. Slant and shadow
// may join the letters; then the letter is taken as a tenth of the word.
Box first_letter(const Image& logo)
{
    int left = 0;
    while (left < logo.width && !column_has_ink(logo, left))
        ++left;
    int right = left;
    while (right < logo.width && column_has_ink(logo, right))
        ++right;
    if (right - left > logo.width / 6)
        right = left + logo.width / 10;
    int top = logo.height, bottom = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = left; x < right; ++x)
            if (is_ink(logo, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return {left, top, right - left, bottom - top};
}

// 1 inside the tile's rounded square, 0 outside; (x, y) in tile units of 0..1.
bool inside_tile(double x, double y)
{
    const double r = corner_share;
    const double cx = std::min(std::max(x, r), 1.0 - r);
    const double cy = std::min(std::max(y, r), 1.0 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A fixed scatter of stars, the same at every size: x, y in tile units and a grey level.
struct Star {
    double x, y;
    int grey;
};

std::vector<Star> scatter_stars()
{
    std::vector<Star> stars;
    std::uint32_t state = 7;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return double((state >> 16) & 0x7FFF) / 32768.0;
    };
    for (int i = 0; i < star_count; ++i) {
        const double x = 0.08 + 0.84 * next(), y = 0.08 + 0.84 * next();
        stars.push_back({x, y, 110 + int(145 * next())});
    }
    return stars;
}

Rgb tile_colour(double x, double y, const std::vector<Star>& stars, double star_size)
{
    for (const Star& s : stars)
        if (std::fabs(x - s.x) < star_size && std::fabs(y - s.y) < star_size)
            return {std::uint8_t(s.grey), std::uint8_t(s.grey), std::uint8_t(s.grey)};
    return mix_colour(tile_top, tile_bottom, float(y));
}

std::vector<Rgba> draw_icon(const Image& logo, const Box& letter, int size)
{
    const std::vector<Star> stars = scatter_stars();
    const double star_size = std::max(0.5 / size, 0.006);
    const double scale = letter_share * size / letter.height;   // icon pixels per logo pixel
    const double letter_left = (size - letter.width * scale) / 2, letter_top = (size - letter.height * scale) / 2;
    std::vector<Rgba> icon(std::size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    if (!inside_tile(px / size, py / size))
                        continue;
                    const int lx = int(std::floor((px - letter_left) / scale)),
                              ly = int(std::floor((py - letter_top) / scale));
                    const bool on_letter = lx >= 0 && ly >= 0 && lx < letter.width && ly < letter.height &&
                                           is_ink(logo, letter.left + lx, letter.top + ly);
                    const Rgb c = on_letter ? pixel_at(logo, letter.left + lx, letter.top + ly)
                                            : tile_colour(px / size, py / size, stars, star_size);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += 255;
                }
            const float n = samples * samples;
            icon[std::size_t(y) * size + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return icon;
}

void put_u32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

void put_chunk(std::string& out, const char* type, const std::string& data)
{
    put_u32(out, std::uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    put_u32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// 8-bit RGBA, straight alpha, no row filters.
bool write_png(const std::string& path, const std::vector<Rgba>& icon, int size)
{
    std::string rows;
    for (int y = 0; y < size; ++y) {
        rows.push_back('\0');
        for (int x = 0; x < size; ++x) {
            const Rgba& p = icon[std::size_t(y) * size + x];
            const float unmultiply = p.a > 0 ? 255.0f / p.a : 0.0f;
            rows.push_back(char(to_byte(p.r * unmultiply)));
            rows.push_back(char(to_byte(p.g * unmultiply)));
            rows.push_back(char(to_byte(p.b * unmultiply)));
            rows.push_back(char(to_byte(p.a)));
        }
    }
    uLongf packed_size = compressBound(uLong(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                  uLong(rows.size()), 9) != Z_OK)
        return false;
    packed.resize(packed_size);
    std::string header;
    put_u32(header, std::uint32_t(size));
    put_u32(header, std::uint32_t(size));
    header += std::string("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LOGO.bmp OUT_PREFIX SIZE...\n", argv[0]);
        return 2;
    }
    Image logo;
    if (!read_bmp(argv[1], logo)) {
        std::fprintf(stderr, "art_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const Box letter = first_letter(logo);
    if (letter.width <= 0 || letter.height <= 0) {
        std::fprintf(stderr, "art_icon: %s holds no letter\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = std::string(argv[2]) + "-" + argv[i] + ".png";
        if (size < 16 || size > 1024 || !write_png(path, draw_icon(logo, letter, size), size)) {
            std::fprintf(stderr, "art_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
