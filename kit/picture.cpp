// picture.cpp -- the pictures' headers and BMP by hand (a few fields each), and the loader's BMP
// form; no decoder library, so that the page's editor runs the same checks as the kit.
#include "kit/picture.h"
#include "kit/fault.h"
#include <cstring>

// Reads PNG and BMP headers and converts between 24-bit BMP bytes and RGBA pictures. picture_size
// looks at the header only, while decode_bmp takes the same bmp_layout and goes on to the rows.
// loader_bmp and picture_from_loader_bmp are the two directions of the loader's form, in which
// magenta (255, 0, 255) stands for transparent. Header fields are put together byte by byte, so
// the host's byte order and alignment do not matter. half_alpha is the shared cutoff: alpha 127
// counts as clear, 128 as solid.
constexpr std::uint8_t half_alpha = 128;

static std::uint32_t le16(const unsigned char* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
static std::uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }
static std::uint32_t be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

static const unsigned char png_signature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

bool is_png(const std::vector<unsigned char>& f)
{
    return f.size() >= 8 && std::memcmp(f.data(), png_signature, 8) == 0;
}

bool is_bmp(const std::vector<unsigned char>& f) { return f.size() >= 2 && f[0] == 'B' && f[1] == 'M'; }

// A PNG starts with its IHDR chunk: length 13, the type, then the width and height, big-endian and
// below 2^31. The decoder checks the rest of the chunk.
static bool png_size(const std::vector<unsigned char>& f, int& width, int& height, std::string& fault)
{
    // 24 bytes hold the 8-byte signature, the chunk's length and type, and the two sides, 4 bytes
    // each, so every read below stays inside the file.
    if (f.size() < 24)
        return failed(fault, "is cut short inside its PNG header; save it again as PNG");
    if (be32(&f[8]) != 13 || std::memcmp(&f[12], "IHDR", 4) != 0)
        return failed(fault, "has no PNG image header where one must be; save it again as PNG");
    const std::uint32_t w = be32(&f[16]), h = be32(&f[20]);
    if (w == 0 || h == 0)
        return failed(fault, "has no pixels (its PNG header gives a width or height of 0)");
    // Keeps the casts to int below in range.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return failed(fault, "has a damaged PNG header (a side of 2^31 pixels or more); save it again as PNG");
    width = int(w);
    height = int(h);
    return true;
}

// The fields of a 24-bit BMP that say where and how its rows lie.
struct BmpLayout {
    int width = 0, height = 0;
    bool top_down = false;
    std::uint32_t pixel_offset = 0;
};

static bool bmp_layout(const std::vector<unsigned char>& f, BmpLayout& b, std::string& fault)
{
    // 26 bytes are the 14-byte file header and the 12-byte core header, enough for each field read
    // from a core file.
    if (f.size() < 26)
        return failed(fault, "is cut short inside its BMP header");
    const std::uint32_t header = le32(&f[14]);
    // The OS/2 core header has 16-bit sizes; every later one (40, 52, 56, 108, 124) 32-bit ones.
    const bool core = header == 12;
    // With at least 40 bytes of header, and the length check that follows, the fields up to offset
    // 33 lie inside the file.
    if (!core && header < 40)
        return failed(fault, "has a BMP header of a kind no program writes; save it again as a 24-bit BMP or a PNG");
    if (f.size() < 14 + std::size_t(header))
        return failed(fault, "is cut short inside its BMP header");
    // Signed: a negative height marks a top-down file.
    const std::int64_t w = core ? std::int64_t(le16(&f[18])) : std::int64_t(std::int32_t(le32(&f[18])));
    // Held in 64 bits so that negating the lowest 32-bit value, -2^31, cannot overflow.
    const std::int64_t h = core ? std::int64_t(le16(&f[20])) : std::int64_t(std::int32_t(le32(&f[22])));
    const std::uint32_t bits = core ? le16(&f[24]) : le16(&f[28]);
    const std::uint32_t compression = core ? 0 : le32(&f[30]);
    if (bits != 24 || compression != 0)
        return failed(fault, "is a " + std::to_string(bits) +
                                 "-bit or compressed BMP; save it as a 24-bit uncompressed BMP or a PNG");
    b.top_down = h < 0;
    // A negative width, or a side of 2^30 or more, is turned into 0 here and refused by the zero
    // test below. A height of -200 gives 200 rows with top_down set.
    b.width = int(w > 0 && w < (1 << 30) ? w : 0);
    b.height = int(h < 0 ? (-h < (1 << 30) ? -h : 0) : (h < (1 << 30) ? h : 0));
    b.pixel_offset = le32(&f[10]);
    if (b.width == 0 || b.height == 0)
        return failed(fault, "has no pixels (its BMP header gives a width or height of 0)");
    return true;
}

// Rounds a row up to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) with its low two bits
// cleared is 16.
static std::int64_t bmp_stride(int width) { return (3 * std::int64_t(width) + 3) & ~std::int64_t(3); }

bool picture_size(const std::vector<unsigned char>& file, int& width, int& height, std::string& fault)
{
    if (is_png(file))
        return png_size(file, width, height, fault);
    if (is_bmp(file)) {
        BmpLayout b;
        const bool read = bmp_layout(file, b, fault);
        width = b.width;
        height = b.height;
        return read;
    }
    return failed(fault, "is neither a PNG nor a BMP file; save it as PNG");
}

bool decode_bmp(const std::vector<unsigned char>& file, Picture& p, std::string& fault)
{
    BmpLayout b;
    if (!bmp_layout(file, b, fault))
        return false;
    const std::int64_t stride = bmp_stride(b.width);
    // The offset is tested first so that the subtraction cannot wrap. With both sides below 2^30,
    // stride * height stays under 2^62 and fits. Passing this test before the pixels are allocated
    // ties their memory to the file's real size.
    if (b.pixel_offset > file.size() || std::int64_t(file.size() - b.pixel_offset) < stride * b.height)
        return failed(fault, "is cut short: its rows end before the file says they do");
    p.width = b.width;
    p.height = b.height;
    // Filling with 255 makes every pixel opaque; the loop below writes only the three colour
    // bytes.
    p.rgba.assign(std::size_t(b.width) * b.height * 4, 255);
    for (int row = 0; row < b.height; ++row) {
        const unsigned char* in = &file[b.pixel_offset + std::size_t(row * stride)];
        const int y = b.top_down ? row : b.height - 1 - row;   // bottom-up files store the last row first
        std::uint8_t* out = &p.rgba[std::size_t(y) * b.width * 4];
        for (int x = 0; x < b.width; ++x) {
            // BMP stores blue, green, red, so the first and third bytes change places.
            out[4 * x] = in[3 * x + 2];
            out[4 * x + 1] = in[3 * x + 1];
            out[4 * x + 2] = in[3 * x];
        }
    }
    return true;
}

// Writes the low byte first: 300 in 2 bytes becomes 44, 1.
static void put(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> loader_bmp(const Picture& p)
{
    const std::uint32_t stride = std::uint32_t(bmp_stride(p.width));
    const std::uint32_t pixel_bytes = stride * std::uint32_t(p.height);
    std::vector<unsigned char> out;
    out.reserve(54 + pixel_bytes + 2);
    out.push_back('B');
    out.push_back('M');
    // File size, reserved, offset of the pixels, header length, width and height. The positive
    // height marks the rows as bottom-up. A 5 by 2 picture has a stride of 16, 32 pixel bytes and
    // a file size of 88.
    for (std::uint32_t v : {54 + pixel_bytes + 2, 0u, 54u, 40u, std::uint32_t(p.width), std::uint32_t(p.height)})
        put(out, v, 4);
    // One colour plane, then 24 bits a pixel.
    put(out, 1, 2);
    put(out, 24, 2);
    for (std::uint32_t v : {0u, pixel_bytes, 2835u, 2835u, 0u, 0u})   // 2835: 72 dpi, as the generators write
        put(out, v, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
            // A clear pixel loses its own colour and is written as magenta; a solid one is written
            // as blue, green, red.
            const bool clear = px[3] < half_alpha;
            out.push_back(clear ? 255 : px[2]);
            out.push_back(clear ? 0 : px[1]);
            out.push_back(clear ? 255 : px[0]);
        }
        // Pads the row to the stride: one zero byte for width 5, none for width 4.
        out.insert(out.end(), stride - 3 * std::uint32_t(p.width), 0);
    }
    out.insert(out.end(), 2, 0);
    return out;
}

bool picture_from_loader_bmp(const unsigned char* bmp, std::int32_t size, Picture& picture, std::string& fault)
{
    const std::vector<unsigned char> file(bmp, bmp + size);
    if (!decode_bmp(file, picture, fault))
        return false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* px = &picture.rgba[(std::size_t(y) * picture.width + x) * 4];
            // Only the exact colour counts, so (254, 0, 255) stays opaque. The colour bytes are
            // left as magenta and only alpha changes, which lets loader_bmp write the same pixel
            // back.
            if (px[0] == 255 && px[1] == 0 && px[2] == 255)
                px[3] = 0;
        }
    return true;
}

// x and y must lie inside the picture, as neither is checked here or in is_opaque_magenta.
bool is_transparent(const Picture& p, int x, int y)
{
    return p.rgba[(std::size_t(y) * p.width + x) * 4 + 3] < half_alpha;
}

// Finds solid pixels that loader_bmp would write in the same colour as clear ones, and which would
// therefore come back transparent.
bool is_opaque_magenta(const Picture& p, int x, int y)
{
    const std::uint8_t* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
    return px[3] >= half_alpha && px[0] == 255 && px[1] == 0 && px[2] == 255;
}
