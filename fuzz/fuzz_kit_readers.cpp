// fuzz_kit_readers.cpp -- the kit's readers of files someone else made: pictures (PNG and BMP), UTF-8
// texts, and the attached archive's payload that the intro reads from its own file.
//
// Input: one byte choosing the reader, then the file's bytes. The seeds are ordinary files of each kind.
#include "assets/attached.h"
#include "effects/glyph_map.h"
#include "fuzz/fuzz_input.h"
#include "kit/png_file.h"
#include "kit/text.h"
#include <cstring>
#include <vector>

// Pictures the fuzzer may decode whole: the kit's own bounds are far larger, and each would be slow.
constexpr long long most_fuzzed_pixels = 1 << 20;

static void fuzz_picture(const std::vector<unsigned char>& file)
{
    int width = 0, height = 0;
    if (!picture_size(file, width, height).empty())
        return;
    if (width < 1 || height < 1 || (long long)width * height > most_fuzzed_pixels)
        return;
    Picture p;
    if (!decode_picture(file, p).empty())
        return;
    if (p.width != width || p.height != height || p.rgba.size() != std::size_t(width) * height * 4)
        fuzz_fail("a decoded picture is not the size its header says");
    const std::vector<unsigned char> bmp = loader_bmp(p);
    Picture back;
    if (!decode_picture(bmp, back).empty() || back.width != width || back.height != height)
        fuzz_fail("the loader's BMP of a picture does not read back");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!is_transparent(p, x, y) && std::memcmp(&p.rgba[(std::size_t(y) * width + x) * 4],
                                                        &back.rgba[(std::size_t(y) * width + x) * 4], 3) != 0)
                fuzz_fail("an opaque pixel changed colour on its way to the loader's BMP");
}

static void fuzz_text(const std::vector<unsigned char>& file)
{
    TextBytes text;
    if (!text_bytes_from_utf8(file, big_font_cells, text).empty())
        return;
    if (text.bytes.size() > file.size())
        fuzz_fail("a text grew on its way to the glyph map's bytes");
    // The intro's own bytes come back unchanged through the UTF-8 that new writes.
    const std::vector<unsigned char> utf8 = utf8_from_text_bytes(text.bytes.data(), std::int32_t(text.bytes.size()));
    TextBytes again;
    if (!text_bytes_from_utf8(utf8, big_font_cells, again).empty() || again.bytes != text.bytes)
        fuzz_fail("text bytes do not survive UTF-8 and back");
}

static void fuzz_payload(const std::vector<unsigned char>& file)
{
    AttachedArchive archive;
    if (parse_attached_payload(file, archive))
        return;
    std::vector<AttachedAsset> assets;
    std::size_t at = archive.data_offset;
    for (const ArchiveEntry* e = archive.directory.data(); e->name; ++e) {
        if (archive.data.size() - at < std::size_t(e->size))
            fuzz_fail("an entry runs past the payload's data");
        std::vector<unsigned char> bytes(archive.data.begin() + long(at), archive.data.begin() + long(at) + e->size);
        descramble(bytes.data(), e->size);   // the writer scrambles again
        assets.push_back({e->name, bytes});
        at += std::size_t(e->size);
    }
    if (at != archive.data.size())
        fuzz_fail("a parsed payload's entries do not cover its data");
    std::vector<unsigned char> written = attached_archive_bytes(assets);
    written.resize(written.size() - attached_trailer_bytes);
    if (written != file)
        fuzz_fail("a parsed payload is not what the writer writes for its entries");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    const int reader = take_range(in, 0, 2);
    const std::uint8_t* rest;
    const std::size_t count = take_bytes(in, bytes_left(in), &rest);
    const std::vector<unsigned char> file(rest, rest + count);
    if (reader == 0)
        fuzz_picture(file);
    else if (reader == 1)
        fuzz_text(file);
    else
        fuzz_payload(file);
    return 0;
}
