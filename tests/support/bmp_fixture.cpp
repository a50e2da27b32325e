// bmp_fixture.cpp -- writes tiny BMPs and scratch files for the asset tests.
#include "tests/support/bmp_fixture.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Computed here on its own, not through the loader, so a wrong stride there shows.
static int row_bytes(int width) { return (width * 3 + 3) / 4 * 4; }

// Keeps the low 16 bits, low byte first: 0x1234 at offset 2 stores 0x34 in bytes[2] and 0x12 in
// bytes[3]. The vector never grows here, so offset + 1 must already lie inside it.
void poke_u16(std::vector<unsigned char>& bytes, int offset, std::uint32_t value)
{
    bytes[offset] = static_cast<unsigned char>(value);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void poke_u32(std::vector<unsigned char>& bytes, int offset, std::uint32_t value)
{
    // Low half first keeps the whole field little-endian: 0x00010036 becomes 36 00 01 00.
    poke_u16(bytes, offset, value & 0xFFFF);
    poke_u16(bytes, offset + 2, value >> 16);
}

std::vector<unsigned char> make_bmp(int width, int height, Bgr fill)
{
    // Padding counts: a 3x2 image has 9 colour bytes a row, padded to 12, so 24 bytes here and 78
    // in the file.
    const std::uint32_t pixel_bytes = std::uint32_t(row_bytes(width)) * std::uint32_t(height);
    // The zero fill supplies the row padding and the header fields not set below.
    std::vector<unsigned char> bmp(54 + pixel_bytes, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    poke_u32(bmp, 2, std::uint32_t(bmp.size()));
    poke_u32(bmp, 10, 54);   // pixel-data offset
    poke_u32(bmp, 14, 40);   // information header size
    poke_u32(bmp, 18, std::uint32_t(width));
    poke_u32(bmp, 22, std::uint32_t(height));
    poke_u16(bmp, 26, 1);    // planes
    poke_u16(bmp, 28, 24);   // bits per pixel
    poke_u32(bmp, 30, 0);    // no compression
    poke_u32(bmp, 34, pixel_bytes);
    // Must follow the size fields, because put_bmp_pixel reads width and height back from the
    // header.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put_bmp_pixel(bmp, x, y, fill);
    return bmp;
}

void put_bmp_pixel(std::vector<unsigned char>& bmp, int x, int y, Bgr colour)
{
    const int width = int(bmp[18] | bmp[19] << 8 | bmp[20] << 16 | bmp[21] << 24);
    const int height = int(bmp[22] | bmp[23] << 8 | bmp[24] << 16 | bmp[25] << 24);
    // Rows are stored bottom up: in a 3x2 image, x = 1, y = 0 lands at 54 + 12 * 1 + 3 = 69.
    const std::size_t at = 54 + std::size_t(row_bytes(width)) * std::size_t(height - 1 - y) + 3 * std::size_t(x);
    bmp[at] = colour.b;
    bmp[at + 1] = colour.g;
    bmp[at + 2] = colour.r;
}

void write_file(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream failed, so this one test covers it too.
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

std::vector<unsigned char> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators take every byte, whitespace included; an empty file gives an empty
    // vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "copperline-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

ScratchFolder::~ScratchFolder()
{
    // Leaves the folder before deleting it; the error codes keep file system failures from
    // throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}
