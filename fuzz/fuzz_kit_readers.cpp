// fuzz_kit_readers.cpp -- the kit's readers of files someone else made: pictures (PNG and BMP), UTF-8
// texts, the attached archive's payload that the intro reads from its own file, and one file's
// checks as copperline-kit check and the page's editor run them.
//
// Input: one byte choosing the reader (and for the checks one byte choosing the kit file), then the
// file's bytes. The seeds are ordinary files of each kind, and PNGs with text chunks, colour chunks,
// interlacing and pixel data after the last row (written by kit_reader_seeds.cpp).
#include "assets/attached.h"
#include "assets/font_cells.h"
#include "fuzz/fuzz_input.h"
#include "kit/file_checks.h"
#include "kit/png_file.h"
#include "kit/text.h"
#include <cstring>
#include <vector>

// The readers' reasons for refusing; the fuzzer looks only at whether they passed.
static std::string reason;

// Pictures the fuzzer may decode whole: a decode's work is bounded by its area (nothing after the
// last row is inflated, no ancillary chunk is), so this bounds each run's time and memory (16 MiB of
// RGBA); the kit's own bound, the widest font's, is about twice it.
constexpr long long most_fuzzed_pixels = 1 << 22;

// Whether the file's chunks, walked by their lengths, end with IEND at its last byte.
static bool whole_png(const std::vector<unsigned char>& file)
{
    std::size_t at = 8;
    while (file.size() - at >= 12) {
        const std::uint64_t length = std::uint64_t(file[at]) << 24 | std::uint64_t(file[at + 1]) << 16 |
                                     std::uint64_t(file[at + 2]) << 8 | file[at + 3];
        const bool end = std::memcmp(&file[at + 4], "IEND", 4) == 0;
        if (length > file.size() - at - 12)
            return false;
        at += std::size_t(12 + length);
        if (end)
            return at == file.size();
    }
    return false;
}

// Bytes after a PNG's end are never read: a whole PNG with more after it reads the same. Inside a
// chunk cut short they may be: libpng drops a row that the same inflate call finished as it met bad
// data.
static void expect_same_with_more_after(const std::vector<unsigned char>& file, const Picture& p)
{
    if (!is_png(file) || !whole_png(file))
        return;
    std::vector<unsigned char> longer = file;
    longer.insert(longer.end(), file.begin(), file.end());
    Picture again;
    if (!decode_picture(longer, again, reason) || again.rgba != p.rgba)
        fuzz_fail("a PNG read differently with more bytes after it");
}

static void fuzz_picture(const std::vector<unsigned char>& file)
{
    int width = 0, height = 0;
    if (!picture_size(file, width, height, reason))
        return;
    if (width < 1 || height < 1 || (long long)width * height > most_fuzzed_pixels)
        return;
    Picture p;
    if (!decode_picture(file, p, reason))
        return;
    if (p.width != width || p.height != height || p.rgba.size() != std::size_t(width) * height * 4)
        fuzz_fail("a decoded picture is not the size its header says");
    expect_same_with_more_after(file, p);
    const std::vector<unsigned char> bmp = loader_bmp(p);
    Picture back;
    if (!decode_picture(bmp, back, reason) || back.width != width || back.height != height)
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
    if (!text_bytes_from_utf8(file, big_font_cells, text, reason))
        return;
    if (text.bytes.size() > file.size())
        fuzz_fail("a text grew on its way to the glyph map's bytes");
    // The intro's own bytes come back unchanged through the UTF-8 that new writes.
    const std::vector<unsigned char> utf8 = utf8_from_text_bytes(text.bytes.data(), std::int32_t(text.bytes.size()));
    TextBytes again;
    if (!text_bytes_from_utf8(utf8, big_font_cells, again, reason) || again.bytes != text.bytes)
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

// One kit file's checks: a picture's header and bounds, then (decoded when small enough) its
// pixels; a text against the fonts. What passes with no error is one asset in the loader's form.
static void fuzz_file_checks(const KitFile& f, const std::vector<unsigned char>& file)
{
    KitCheck c;
    if (f.kind == KitKind::text) {
        check_text(c, f, f.stem, file);
    } else {
        int width = 0, height = 0;
        if (!check_picture_header(c, f, f.stem, file, width, height))
            return;
        Picture p;
        if ((long long)width * height > most_fuzzed_pixels || !decode_picture(file, p, reason))
            return;
        check_picture_pixels(c, f, f.stem, file, p);
        Picture back;
        if (c.report.errors == 0 && (c.report.assets.size() != 1 ||
                                     !decode_picture(c.report.assets[0].bytes, back, reason) || back.width != width))
            fuzz_fail("a picture that passed its checks is not one loader BMP of its size");
    }
    if (c.report.errors == 0 && (c.report.assets.size() != 1 || c.report.assets[0].name != f.archive_name))
        fuzz_fail("a file that passed its checks did not make its one asset");
    if (c.report.errors != 0 && !c.report.assets.empty() && f.kind == KitKind::text)
        fuzz_fail("a refused text made an asset");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    const int reader = take_range(in, 0, 3);
    const KitFile& checked = kit_files[reader == 3 ? take_range(in, 0, kit_file_count - 1) : 0];
    const std::uint8_t* rest;
    const std::size_t count = take_bytes(in, bytes_left(in), &rest);
    const std::vector<unsigned char> file(rest, rest + count);
    if (reader == 0)
        fuzz_picture(file);
    else if (reader == 1)
        fuzz_text(file);
    else if (reader == 2)
        fuzz_payload(file);
    else if (checked.kind != KitKind::music)   // the module's check is libopenmpt's
        fuzz_file_checks(checked, file);
    return 0;
}
