// test_bitmap.cpp -- the BMP loader on tiny fixture files: strides, row order, conversion, checks.
#include "assets/archive.h"
#include "assets/bitmap.h"
#include "assets/scramble_key.h"
#include "base/display.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/scoped_archive.h"
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The 8-8-8 display pixel of a file pixel, written out by hand.
std::uint32_t wide_pixel(Bgr c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }

// A colour per pixel that differs between neighbouring pixels and rows.
Bgr pattern(int x, int y) { return {std::uint8_t(x), std::uint8_t(x >> 8 | y << 4), std::uint8_t(y * 50 + 1)}; }

// Red is y * 50 + 1, odd in every row, so a pixel left at zero never passes for a loaded one. In
// the widest image, 1700 pixels, x >> 8 reaches 6 and stays clear of the y << 4 bits in green, so
// columns 256 apart still differ.
std::vector<unsigned char> pattern_bmp(int width, int height)
{
    std::vector<unsigned char> bmp = make_bmp(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put_bmp_pixel(bmp, x, y, pattern(x, y));
    return bmp;
}

// Writes into the current folder under one fixed name, so each call replaces the previous fixture;
// the tests create a ScratchFolder first. The caller owns the returned surface, which is null when
// loading fails.
SDL_Surface* load_from_disk(const std::vector<unsigned char>& bmp, bool colour_keyed = false,
                            bool in_video_memory = false)
{
    write_file("fixture.bmp", bmp);
    return load_bitmap("fixture.bmp", colour_keyed, in_video_memory);
}

// Compares every pixel at 32 bits; the first wrong one is enough to see the fault.
void expect_pattern(SDL_Surface* surface, int width, int height)
{
    // An ASSERT here leaves only this helper, not the calling test, and keeps the null pointer
    // from being read below.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->w, width);
    ASSERT_EQ(surface->h, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel_at(surface, x, y) != wide_pixel(pattern(x, y))) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << pixel_at(surface, x, y);
                return;
            }
}

}   // namespace

// One pixel takes 3 bytes and the row is padded to 4. A loader that ignored the padding would slip
// one byte further with each of the 17 rows.
TEST(BitmapLoad, OnePixelWideImageKeepsEveryRow)
{
    ScratchFolder folder;
    use_display_format(32);
    SDL_Surface* surface = load_from_disk(pattern_bmp(1, 17));
    expect_pattern(surface, 1, 17);
}

TEST(BitmapLoad, RowsAreReadAtTheirPaddedStride)
{
    struct Case {
        int width;
        int stride;   // bytes per file row
    };
    // Rows are rounded up to a multiple of 4 bytes: 3 becomes 4, 1890 becomes 1892, and 5100 needs
    // no padding.
    const Case cases[] = {{1, 4}, {630, 1892}, {1700, 5100}};
    ScratchFolder folder;
    use_display_format(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(bmp_row_stride(c.width), c.stride);
        const std::vector<unsigned char> bmp = pattern_bmp(c.width, 3);
        // Checks the fixture apart from the loader: at width 1 the file is 54 + 3 * 4 = 66 bytes.
        ASSERT_EQ(bmp.size(), 54u + 3u * unsigned(c.stride)) << "the fixture's own stride is off";
        SDL_Surface* surface = load_from_disk(bmp);
        expect_pattern(surface, c.width, 3);
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapLoad, FirstFileRowIsTheBottomRow)
{
    ScratchFolder folder;
    use_display_format(32);
    std::vector<unsigned char> bmp = make_bmp(2, 3);
    // Bypasses put_bmp_pixel, so the test does not depend on that helper's idea of row order. Only
    // these two pixels are set; the others stay 0, which is what the top row must show.
    for (int x = 0; x < 2; ++x) {   // the first row in the file, written byte by byte: B, G, R
        bmp[54 + 3 * x] = 0x11;
        bmp[54 + 3 * x + 1] = 0x22;
        bmp[54 + 3 * x + 2] = 0x33;
    }
    SDL_Surface* surface = load_from_disk(bmp);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(pixel_at(surface, 0, 2), 0x00332211u);
    EXPECT_EQ(pixel_at(surface, 1, 2), 0x00332211u);
    EXPECT_EQ(pixel_at(surface, 0, 0), 0u);
}

// The bitmap with its rows moved to offset, the bytes between the 54-byte header and them filled
// with a colour that shows wherever it is read as pixels, and the header's fields to match.
std::vector<unsigned char> rows_at(std::vector<unsigned char> bmp, std::uint32_t offset, std::uint32_t info_bytes)
{
    // An offset of 54 inserts nothing. A smaller one would wrap the unsigned subtraction to a huge
    // count, so callers must pass at least 54. The size field is written after the insertion
    // because it has to include the gap.
    bmp.insert(bmp.begin() + 54, offset - 54, 0xAB);
    poke_u32(bmp, 2, std::uint32_t(bmp.size()));
    poke_u32(bmp, 10, offset);
    poke_u32(bmp, 14, info_bytes);
    return bmp;
}

TEST(BitmapLoad, RowsStartAtTheHeadersPixelDataOffset)
{
    struct Case {
        const char* label;
        std::uint32_t offset;
        std::uint32_t info_bytes;   // the information header's size field
    };
    // The file header takes 14 bytes, so the rows start at 14 + 108 = 122 after a V4 header and at
    // 14 + 124 = 138 after a V5 one. Offset 61 leaves 7 filler bytes after the 40-byte header.
    const Case cases[] = {
        {"the common header", 54, 40},
        {"a V4 header", 122, 108},
        {"a V5 header, as image editors write", 138, 124},
        {"a gap after the common header", 61, 40},
    };
    ScratchFolder folder;
    use_display_format(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SDL_Surface* surface = load_from_disk(rows_at(pattern_bmp(3, 4), c.offset, c.info_bytes));
        expect_pattern(surface, 3, 4);
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapLoad, ConvertsEachPixelToTheDisplayFormat)
{
    struct Case {
        int depth;
        Bgr colour;
        std::uint32_t pixel;
        std::uint32_t white;   // the neighbours, which a too-wide store would overwrite
    };
    const Bgr magenta = {0xFF, 0x00, 0xFF};
    // Colours are listed blue, green, red. At 16 bits {0x0F, 0x07, 0x0F} loses 3, 2 and 3 low bits
    // and leaves 1 in each channel: 1 << 11 | 1 << 5 | 1 = 0x0821. Rounding would have turned the
    // 0x0F channels into 2.
    const Case cases[] = {
        {32, {0x10, 0x20, 0x30}, 0x00302010, 0x00FFFFFF},
        {32, magenta, 0x00FF00FF, 0x00FFFFFF},
        {16, magenta, 0xF81F, 0xFFFF},
        {16, {0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFF},
        {16, {0x0F, 0x07, 0x0F}, 0x0821, 0xFFFF},   // the dropped low bits are cut, not rounded
        {15, magenta, 0x7C1F, 0x7FFF},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, pixel 0x" << std::hex << c.pixel);
        use_display_format(c.depth);
        // The coloured pixel sits in the middle of the top row, with white on both sides and
        // below, so a store that is too wide or misplaced spoils a neighbour.
        std::vector<unsigned char> bmp = make_bmp(3, 2, {0xFF, 0xFF, 0xFF});
        put_bmp_pixel(bmp, 1, 0, c.colour);
        SDL_Surface* surface = load_from_disk(bmp);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(surface->format->BitsPerPixel, c.depth);
        EXPECT_EQ(surface->format->Rmask, display_format.r_mask);
        EXPECT_EQ(surface->format->Amask, 0u);
        EXPECT_EQ(pixel_at(surface, 1, 0), c.pixel);
        // Pure magenta has to convert to exactly key_colour at each depth, or keyed images would
        // show their background.
        if (c.colour.b == 0xFF && c.colour.g == 0 && c.colour.r == 0xFF) {
            EXPECT_EQ(pixel_at(surface, 1, 0), key_colour);
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                if (x != 1 || y != 0) {
                    EXPECT_EQ(pixel_at(surface, x, y), c.white) << "at (" << x << ", " << y << ")";
                }
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapLoad, ComesFromTheArchiveBeforeTheDiskAndLoadsTwice)
{
    ScratchFolder folder;
    use_display_format(32);
    write_file("pic.bmp", make_bmp(1, 1, {0xFF, 0, 0}));
    std::vector<unsigned char> data = make_bmp(1, 1, {0, 0, 0xFF});
    // XOR with the same repeating 7-byte key both scrambles and restores. Loading twice shows that
    // the first load left the archive's bytes scrambled; restoring them in place would garble the
    // second.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] ^= static_cast<unsigned char>(scramble_key[i % 7]);
    ArchiveEntry directory[] = {{std::int32_t(data.size()), "pic.bmp", false}, {0, nullptr, false}};
    // Declared after the directory and the data it refers to, so it is destroyed before them. The
    // archive copy is red and the disk copy blue, which tells the source apart.
    const ScopedArchive scoped(directory, data.data());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        SDL_Surface* surface = load_bitmap("pic.bmp", false, false);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(pixel_at(surface, 0, 0), 0x00FF0000u);
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapFlags, ComeFromTheTwoArguments)
{
    EXPECT_EQ(bitmap_creation_flags(false, false), 0u);
    EXPECT_EQ(bitmap_creation_flags(true, false), Uint32(SDL_SRCCOLORKEY));
    EXPECT_EQ(bitmap_creation_flags(false, true), Uint32(SDL_HWSURFACE));
    // SDL_SRCCOLORKEY is 0x1000 and SDL_HWSURFACE is 1.
    EXPECT_EQ(bitmap_creation_flags(true, true), 0x1001u);
}

TEST(BitmapFlags, DummyDisplayKeepsNeitherFlagOnTheSurface)
{
    // SDL 1.2 drops SDL_HWSURFACE when the display surface is not in video memory (the dummy
    // driver has none) and turns SDL_SRCCOLORKEY on only in SDL_SetColorKey, so both loads give
    // plain software surfaces without a key.
    ASSERT_TRUE(open_test_display(32)) << SDL_GetError();
    ScratchFolder folder;
    for (bool both : {false, true}) {
        SCOPED_TRACE(both);
        SDL_Surface* surface = load_from_disk(make_bmp(2, 2), both, both);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(surface->flags & (SDL_SRCCOLORKEY | SDL_HWSURFACE), 0u);
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapCheck, AcceptsTheEdgesOfTheForm)
{
    struct Case {
        const char* label;
        std::vector<unsigned char> bmp;
    };
    // Two 8-byte rows after the 54-byte header make 70 bytes; the extra two make 72, so the size
    // check must accept more data than the rows need.
    std::vector<unsigned char> padded = make_bmp(2, 2);
    padded.insert(padded.end(), {0, 0});   // as the assets are written
    const Case cases[] = {{"1 x largest_bitmap_side", make_bmp(1, largest_bitmap_side)},
                          {"two bytes after the rows", padded}};
    ScratchFolder folder;
    use_display_format(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SDL_Surface* surface = load_from_disk(c.bmp);
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        SDL_FreeSurface(surface);
    }
}

TEST(BitmapCheck, RejectsTruncatedAndMalformedFilesNamingThem)
{
    struct Case {
        const char* label;
        std::vector<unsigned char> bmp;
    };
    std::vector<Case> cases;
    // The base for the broken copies: three rows of 12 bytes after the header, 90 bytes in all.
    const std::vector<unsigned char> good = make_bmp(4, 3);
    // Copies the good file and overwrites one header field, so each case differs from a loadable
    // file in a single value. The width is in bits, 16 or 32.
    auto changed = [&good](int offset, int width, std::uint32_t value) {
        std::vector<unsigned char> bmp = good;
        width == 16 ? poke_u16(bmp, offset, value) : poke_u32(bmp, offset, value);
        return bmp;
    };
    cases.push_back({"short header", std::vector<unsigned char>(good.begin(), good.begin() + 53)});
    cases.push_back({"width 0", changed(18, 32, 0)});
    cases.push_back({"negative height", changed(22, 32, std::uint32_t(-3))});
    // Together with the accepted 1 x largest_bitmap_side image, this and the next case pin the
    // limit from both sides.
    cases.push_back({"one wider than largest_bitmap_side", make_bmp(largest_bitmap_side + 1, 1)});
    cases.push_back({"one higher than largest_bitmap_side", make_bmp(1, largest_bitmap_side + 1)});
    cases.push_back({"16-bit count", changed(28, 16, 16)});
    cases.push_back({"compression 1", changed(30, 32, 1)});
    cases.push_back({"data one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    cases.push_back({"offset inside the header", changed(10, 32, 53)});
    cases.push_back({"offset past the end", changed(10, 32, std::uint32_t(good.size()) + 1)});
    // Adding the 36 bytes of rows in 32 bits wraps round to 20, which would look as if it fitted
    // in 90 bytes, so the bounds check must not overflow.
    cases.push_back({"offset near 4 GB", changed(10, 32, 0xFFFFFFF0u)});
    // The offset itself lies inside the file, but 55 + 36 = 91 is one byte more than it has.
    cases.push_back({"offset leaves a row short", changed(10, 32, 55)});
    ScratchFolder folder;
    use_display_format(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_file("bad.bmp", c.bmp);
        // Replaces the message of the previous case, which names the same file and would otherwise
        // satisfy the check below.
        SDL_SetError("untouched");
        EXPECT_EQ(load_bitmap("bad.bmp", true, true), nullptr);
        EXPECT_NE(std::string(SDL_GetError()).find("cannot load \"bad.bmp\""), std::string::npos) << SDL_GetError();
    }
}

TEST(BitmapCheck, MissingAssetGivesNullNamingIt)
{
    ScratchFolder folder;
    use_display_format(32);
    EXPECT_EQ(load_bitmap("nowhere.bmp", false, false), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("cannot load \"nowhere.bmp\""), std::string::npos) << SDL_GetError();
}

TEST(BitmapCheck, RefusedFileGivesNullSayingWhyNotThatItIsMissing)
{
    ScratchFolder folder;
    use_display_format(32);
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open does not prove there is a file.
    mkdir("folder.bmp", 0700);
    EXPECT_EQ(load_bitmap("folder.bmp", false, false), nullptr);
    // Compares the whole message, because a mere mention of the name would also fit a report that
    // the file is missing.
    EXPECT_STREQ(SDL_GetError(), "cannot load \"folder.bmp\": a directory, not a file");
}
