// bmp_image.cpp -- writing and reading the intro's BMP form.
#include "bmp_image.h"

#include <cmath>
#include <fstream>

namespace {

// Rounds three bytes a pixel up to a multiple of 4: width 4 stays at 12, width 5 goes from 15 to
// 16.
int row_stride(int width) { return (3 * width + 3) & ~3; }

void put_le16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

// Takes 64 bits so the size sums can be passed unnarrowed; only the low 32 bits are written.
void put_le32(std::vector<std::uint8_t>& out, std::int64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

// Starts at the highest byte, since the lowest comes first in the file. The caller must know that
// all the bytes exist.
std::uint32_t get_le(const std::vector<std::uint8_t>& in, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[at + i];
    return value;
}

}   // namespace

bool same_colour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

Image make_image(int width, int height, Rgb fill)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    return image;
}

// Unlike put_pixel, this has no bounds check: x and y must lie inside the image.
Rgb pixel_at(const Image& image, int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }

void put_pixel(Image& image, int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
}

bool write_bmp(const std::string& path, const Image& image)
{
    const int stride = row_stride(image.width);
    const std::int64_t pixel_bytes = static_cast<std::int64_t>(stride) * image.height;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(54 + pixel_bytes + 2));
    // File header.
    out.push_back('B');
    out.push_back('M');
    // Header, padded rows and the two trailing bytes: a 1 x 1 picture gives 54 + 4 + 2 = 60.
    put_le32(out, 54 + pixel_bytes + 2);
    put_le32(out, 0);
    put_le32(out, 54);
    // BITMAPINFOHEADER.
    put_le32(out, 40);
    put_le32(out, image.width);
    // A positive height declares bottom-up rows, which is why the pixel loop below runs from the
    // last row to the first.
    put_le32(out, image.height);
    put_le16(out, 1);
    put_le16(out, 24);
    put_le32(out, 0);
    put_le32(out, pixel_bytes);
    put_le32(out, 2835);   // 72 dpi, for viewers that care
    put_le32(out, 2835);
    put_le32(out, 0);
    put_le32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = pixel_at(image, x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = 3 * image.width; pad < stride; ++pad)
            out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream failed and the write does nothing, so the open needs no test
    // of its own.
    return static_cast<bool>(file);
}

bool read_bmp(const std::string& path, Image& image)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size test must come first, as it keeps the header reads in range. A file that cannot be
    // opened reads as empty and is refused here too.
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M' || get_le(in, 10, 4) != 54 || get_le(in, 28, 2) != 24)
        return false;
    const int width = static_cast<int>(get_le(in, 18, 4));
    const int height = static_cast<int>(get_le(in, 22, 4));
    const int stride = row_stride(width);
    // Refuses negative heights, BMP's mark for top-down rows. Extra bytes after the pixels are
    // accepted, so the writer's trailing two pass.
    if (width <= 0 || height <= 0 || in.size() < 54 + static_cast<std::size_t>(stride) * height)
        return false;
    image = make_image(width, height, magenta);
    for (int y = 0; y < height; ++y) {
        // With height 3, y = 0 reads the third row stored, at 54 + 2 * stride.
        const std::size_t row = 54 + static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + 3 * static_cast<std::size_t>(x);
            put_pixel(image, x, y, Rgb{in[at + 2], in[at + 1], in[at]});
        }
    }
    return true;
}

std::uint8_t to_byte(float value)
{
    // Halves round away from zero, so 254.5 gives 255. The clamps come before the cast because
    // converting an out-of-range float is undefined.
    const float rounded = std::round(value);
    if (rounded < 0.0f)
        return 0;
    if (rounded > 255.0f)
        return 255;
    return static_cast<std::uint8_t>(rounded);
}

Rgb mix_colour(Rgb a, Rgb b, float t)
{
    // The differences are ints and may be negative: 200 towards 100 at t = 0.25 gives 175.
    return Rgb{to_byte(a.r + (b.r - a.r) * t), to_byte(a.g + (b.g - a.g) * t), to_byte(a.b + (b.b - a.b) * t)};
}
