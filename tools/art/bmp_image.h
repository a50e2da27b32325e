// bmp_image.h -- a plain RGB picture in memory and the one BMP form the intro reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

// Row-major, top row first; the writer flips it into the bottom-up file order.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
};

constexpr Rgb magenta = {255, 0, 255};   // the colour key: transparent wherever it appears

bool same_colour(Rgb a, Rgb b);
Image make_image(int width, int height, Rgb fill);
Rgb pixel_at(const Image& image, int x, int y);
void put_pixel(Image& image, int x, int y, Rgb colour);   // ignores points outside

// Writes 24-bit, uncompressed, bottom-up, 54-byte header, rows padded to 4 bytes, and the two
// trailing zero bytes the asset set has always carried. False when the file cannot be written.
bool write_bmp(const std::string& path, const Image& image);

// Reads back exactly that form (used by the preview); false for anything else.
bool read_bmp(const std::string& path, Image& image);

// Clamps a float channel into a byte.
std::uint8_t to_byte(float value);
Rgb mix_colour(Rgb a, Rgb b, float t);
