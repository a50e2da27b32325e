// png_fixture.cpp -- PNGs by hand: zlib for the streams and the CRCs, Adam7's passes for interlacing.
#include "tests/support/png_fixture.h"
#include <zlib.h>
#include <array>

// Assembles PNG files in memory from a description of their pixels. png_file_of puts the chunks in
// order, scanlines lays out the samples with their filter bytes, and zlib_of packs them. png_chunk
// adds a true length and a CRC, while png_chunk_claiming writes the length it is told and no CRC.
// png_channels gives the samples per pixel; it returns 0 for the unused types 1 and 5 and throws
// for types outside 0 to 6.
int png_channels(int colour_type)
{
    static const std::array<int, 7> channels = {1, 0, 3, 1, 2, 0, 4};
    return channels.at(std::size_t(colour_type));
}

static void put_be32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

std::vector<unsigned char> png_chunk(const std::string& type, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> out;
    put_be32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, so it starts at offset 4. Its count
    // of 4 plus the data size relies on a type of exactly four characters.
    put_be32(out, std::uint32_t(crc32(0, &out[4], uInt(4 + data.size()))));
    return out;
}

std::vector<unsigned char> png_chunk_claiming(const std::string& type, std::uint32_t length,
                                              const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> out;
    put_be32(out, length);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<unsigned char> zlib_of(const std::vector<unsigned char>& bytes, std::uint64_t zeros)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);   // zeros pack as well at the fastest level
    std::vector<unsigned char> out;
    // One block of 1 MiB of zeros is fed again and again, so the memory for input stays the same
    // however many zeros are asked for.
    std::vector<unsigned char> buffer(1 << 16), nothing(1 << 20, 0);
    const auto pump = [&](const unsigned char* in, std::size_t size, int flush) {
        z.next_in = const_cast<unsigned char*>(in);
        z.avail_in = uInt(size);
        // A full buffer may mean that deflate still holds output, so it is called again until it
        // leaves room and has taken all its input.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            out.insert(out.end(), buffer.data(), z.next_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    pump(bytes.data(), bytes.size(), Z_NO_FLUSH);
    for (std::uint64_t left = zeros; left > 0;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, nothing.size()));
        pump(nothing.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    // Must come last, and once: it flushes what deflate still holds and writes the stream's
    // closing checksum.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

std::vector<unsigned char> ztxt_of_zeros(std::uint64_t zeros)
{
    std::vector<unsigned char> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};   // keyword, method 0
    const std::vector<unsigned char> text = zlib_of({}, zeros);
    data.insert(data.end(), text.begin(), text.end());
    return png_chunk("zTXt", data);
}

static std::vector<unsigned char> header_chunk(const PngSpec& s)
{
    std::vector<unsigned char> data;
    put_be32(data, std::uint32_t(s.width));
    put_be32(data, std::uint32_t(s.height));
    // Depth and colour type are followed by compression 0 and filter method 0, the only ones PNG
    // defines, then 1 for Adam7 or 0 for none.
    for (int v : {s.bit_depth, s.colour_type, 0, 0, s.interlaced ? 1 : 0})
        data.push_back(static_cast<unsigned char>(v));
    return png_chunk("IHDR", data);
}

// Each row of a pass (all of the picture when not interlaced): filter 0, then its pixels' samples.
static void put_rows(const PngSpec& s, int x0, int dx, int y0, int dy, std::vector<unsigned char>& out)
{
    const int channels = png_channels(s.colour_type);
    // In a 1 x 1 picture only the first pass has a pixel. Without this test, a pass starting right
    // of the picture would still write a filter byte for each row.
    if (x0 >= s.width || y0 >= s.height)
        return;   // an empty pass has no rows at all
    for (int y = y0; y < s.height; y += dy) {
        out.push_back(0);
        for (int x = x0; x < s.width; x += dx)
            for (int c = 0; c < channels; ++c) {
                // Samples are indexed in picture order even within a pass: at width 4 with 4
                // channels, channel 3 of x 1, y 2 is (2 * 4 + 1) * 4 + 3 = 39. Too few samples
                // make at() throw.
                const std::uint16_t v = s.samples.at(std::size_t((y * s.width + x) * channels + c));
                // 16-bit samples go high byte first, 0x1234 as 12 then 34; at depth 8 only the low
                // byte is written.
                if (s.bit_depth == 16)
                    out.push_back(static_cast<unsigned char>(v >> 8));
                out.push_back(static_cast<unsigned char>(v));
            }
    }
}

static std::vector<unsigned char> scanlines(const PngSpec& s)
{
    std::vector<unsigned char> rows;
    if (!s.interlaced) {
        put_rows(s, 0, 1, 0, 1, rows);
        return rows;
    }
    // Each entry is first column, column step, first row, row step. On an 8 x 8 picture the passes
    // take 1, 1, 2, 4, 8, 16 and 32 pixels, 64 in all, so each pixel is sent once.
    static const int adam7[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                    {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
    for (const auto& p : adam7)
        put_rows(s, p[0], p[1], p[2], p[3], rows);
    return rows;
}

std::vector<unsigned char> png_file_of(const PngSpec& spec, const std::vector<std::vector<unsigned char>>& extra,
                                       std::uint64_t surplus)
{
    std::vector<unsigned char> out = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    const auto add = [&](const std::vector<unsigned char>& chunk) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    };
    add(header_chunk(spec));
    // No palette is written here, so a picture of type 3 needs its PLTE among the extra chunks,
    // which land before IDAT as PNG requires.
    for (const auto& chunk : extra)
        add(chunk);
    // The surplus is packed into the same stream, so the chunk's length and CRC still match while
    // the unpacked data runs past the last row.
    add(png_chunk("IDAT", zlib_of(scanlines(spec), surplus)));
    add(png_chunk("IEND", {}));
    return out;
}
