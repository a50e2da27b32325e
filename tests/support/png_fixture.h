// png_fixture.h -- PNG files put together chunk by chunk for the tests and the fuzz seeds: the bit
// depths, colour types, interlacing and chunks libpng's simplified writer never makes, and data
// after the last row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngSpec {
    int width = 1, height = 1;
    int bit_depth = 8;     // 8 or 16
    int colour_type = 6;   // PNG's own: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint16_t> samples;   // row by row, each pixel's channels (a palette index for 3)
};

int png_channels(int colour_type);

// One chunk: its length, type, data and CRC.
std::vector<unsigned char> png_chunk(const std::string& type, const std::vector<unsigned char>& data);

// A chunk's header that claims length bytes, with only the given bytes after it.
std::vector<unsigned char> png_chunk_claiming(const std::string& type, std::uint32_t length,
                                              const std::vector<unsigned char>& bytes);

// A zlib stream of bytes followed by zeros zero bytes, packed as it goes (the zeros are never held).
std::vector<unsigned char> zlib_of(const std::vector<unsigned char>& bytes, std::uint64_t zeros = 0);

// A zTXt chunk whose text is zeros zero bytes.
std::vector<unsigned char> ztxt_of_zeros(std::uint64_t zeros);

// The whole file: signature, IHDR, the extra chunks, one IDAT of the rows (then surplus zero bytes in
// the same stream), IEND.
std::vector<unsigned char> png_file_of(const PngSpec& spec, const std::vector<std::vector<unsigned char>>& extra = {},
                                       std::uint64_t surplus = 0);
