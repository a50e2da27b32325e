// test_asset_files.cpp -- the committed art and texts in assets/data/, read from the source tree:
// the one BMP form the loader takes, picture sizes, the magenta colour key where the effects rely
// on it, glyph coverage in both fonts, a seamless copper texture, and text bytes the fonts draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tools/art/text_kinds.h"

// Found by argument lookup, so it lives beside TextKind: a kind prints as its asset's name.
void PrintTo(const TextKind& kind, std::ostream* out) { *out << kind.asset; }

namespace {

std::vector<unsigned char> read_asset(const std::string& name)
{
    std::ifstream file(std::string(COPPERLINE_SOURCE_DIR) + "/assets/data/" + name, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::uint32_t little_endian(const std::vector<unsigned char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

struct Rgb {
    int r, g, b;
};

bool is_key(Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }
bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A BMP already known to be of the 54-byte-header, 24-bit, bottom-up form.
struct Picture {
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
};

int stride_of(int width) { return (3 * width + 3) & ~3; }

Picture load_picture(const std::string& name)
{
    Picture picture;
    picture.bytes = read_asset(name);
    if (picture.bytes.size() >= 54) {
        picture.width = static_cast<std::int32_t>(little_endian(picture.bytes, 18, 4));
        picture.height = static_cast<std::int32_t>(little_endian(picture.bytes, 22, 4));
    }
    return picture;
}

// Top row is y = 0, as the effects see it.
Rgb pixel(const Picture& picture, int x, int y)
{
    const std::size_t at = 54 + static_cast<std::size_t>(picture.height - 1 - y) * stride_of(picture.width) +
                           3 * static_cast<std::size_t>(x);
    return Rgb{picture.bytes[at + 2], picture.bytes[at + 1], picture.bytes[at]};
}

// Case records print as their file name in failure messages.
template <typename Case>
void print_case(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::string test_name(const char* file_name)
{
    std::string name = file_name;
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

// ---- every bitmap: header form and size ----

struct BitmapCase {
    const char* name;
    int min_width, max_width;
    int min_height, max_height;
};

void PrintTo(const BitmapCase& c, std::ostream* out) { print_case(c, out); }

const BitmapCase bitmap_cases[] = {
    {"fontti_perus.bmp", 1700, 1700, 32, 32}, {"minifontti.bmp", 630, 630, 15, 15}, {"palkki.bmp", 1, 1, 17, 17},
    {"copper1.bmp", 1, 1, 128, 4096},         {"logo.bmp", 400, 560, 70, 100},
};

class BitmapFile : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapFile, HeaderIsTheFormTheLoaderReads)
{
    const std::vector<unsigned char> bytes = read_asset(GetParam().name);
    ASSERT_GE(bytes.size(), 56u) << "missing or truncated";
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(little_endian(bytes, 10, 4), 54u) << "pixel data offset";
    EXPECT_EQ(little_endian(bytes, 14, 4), 40u) << "info header size";
    EXPECT_EQ(little_endian(bytes, 26, 2), 1u) << "planes";
    EXPECT_EQ(little_endian(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(little_endian(bytes, 30, 4), 0u) << "compression";
    const auto width = static_cast<std::int32_t>(little_endian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(little_endian(bytes, 22, 4));
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0) << "rows must be stored bottom-up";
    const std::size_t expected = 54 + static_cast<std::size_t>(stride_of(width)) * height + 2;
    EXPECT_EQ(bytes.size(), expected) << "54 + stride * height + 2 trailing bytes";
    EXPECT_EQ(little_endian(bytes, 2, 4), bytes.size()) << "size field";
}

TEST_P(BitmapFile, SizeIsInRange)
{
    const Picture picture = load_picture(GetParam().name);
    ASSERT_FALSE(picture.bytes.empty());
    EXPECT_GE(picture.width, GetParam().min_width);
    EXPECT_LE(picture.width, GetParam().max_width);
    EXPECT_GE(picture.height, GetParam().min_height);
    EXPECT_LE(picture.height, GetParam().max_height);
}

// A colour one step off the key would show as a pink speck instead of a hole.
TEST_P(BitmapFile, NoColourIsNearlyTheKey)
{
    const Picture picture = load_picture(GetParam().name);
    ASSERT_EQ(picture.bytes.size(), 54 + static_cast<std::size_t>(stride_of(picture.width)) * picture.height + 2);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = pixel(picture, x, y);
            const int distance = (255 - c.r) + c.g + (255 - c.b);
            ASSERT_TRUE(distance == 0 || distance >= 48)
                << "(" << c.r << "," << c.g << "," << c.b << ") at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Assets, BitmapFile, ::testing::ValuesIn(bitmap_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// ---- both fonts: one row of cells, blank space, ink in every other cell, clear margins ----

struct FontCase {
    const char* name;
    int cell_width, cell_height, cells;
    int side_margin;     // columns at each side of a cell that stay magenta
    int top_margin;      // rows at the top of a cell that stay magenta
    int bottom_margin;   // and at the bottom
};

void PrintTo(const FontCase& c, std::ostream* out) { print_case(c, out); }

const FontCase font_cases[] = {
    {"fontti_perus.bmp", 25, 32, 68, 2, 1, 1},
    {"minifontti.bmp", 10, 15, 63, 0, 1, 1},
};

class FontSheet : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        sheet = load_picture(GetParam().name);
        ASSERT_EQ(sheet.width, GetParam().cell_width * GetParam().cells);
        ASSERT_EQ(sheet.height, GetParam().cell_height);
    }
    int ink_in_cell(int cell) const
    {
        int ink = 0;
        for (int y = 0; y < GetParam().cell_height; ++y)
            for (int x = 0; x < GetParam().cell_width; ++x)
                ink += is_key(pixel(sheet, cell * GetParam().cell_width + x, y)) ? 0 : 1;
        return ink;
    }
    Picture sheet;
};

TEST_P(FontSheet, SpaceIsAllMagenta) { EXPECT_EQ(ink_in_cell(0), 0); }

TEST_P(FontSheet, EveryOtherCellHasAGlyph)
{
    for (int cell = 1; cell < GetParam().cells; ++cell)
        EXPECT_GT(ink_in_cell(cell), 0) << "cell " << cell;
}

TEST_P(FontSheet, CellCornersAndMarginsAreMagenta)
{
    const FontCase& font = GetParam();
    for (int cell = 0; cell < font.cells; ++cell) {
        for (int y = 0; y < font.cell_height; ++y) {
            for (int x = 0; x < font.cell_width; ++x) {
                const bool corner = (x == 0 || x == font.cell_width - 1) && (y == 0 || y == font.cell_height - 1);
                const bool margin = x < font.side_margin || x >= font.cell_width - font.side_margin ||
                                    y < font.top_margin || y >= font.cell_height - font.bottom_margin;
                if (corner || margin) {
                    ASSERT_TRUE(is_key(pixel(sheet, cell * font.cell_width + x, y)))
                        << "cell " << cell << " at " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontSheet, ::testing::ValuesIn(font_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// The sine scroller keeps only "key or not" and paints copper over the rest, so any second ink
// colour would mean an edge was blended and the letter shapes differ from what was designed.
TEST(BigFont, IsOneBit)
{
    const Picture sheet = load_picture("fontti_perus.bmp");
    ASSERT_EQ(sheet.width, 1700);
    bool have_ink = false;
    Rgb ink{};
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const Rgb c = pixel(sheet, x, y);
            if (is_key(c))
                continue;
            if (!have_ink) {
                ink = c;
                have_ink = true;
            }
            ASSERT_TRUE(same(c, ink)) << "second ink colour at " << x << "," << y;
        }
    EXPECT_TRUE(have_ink);
}

TEST(Logo, CornersAreMagenta)
{
    const Picture logo = load_picture("logo.bmp");
    ASSERT_GT(logo.width, 0);
    ASSERT_GT(logo.height, 0);
    const int xs[] = {0, logo.width - 1};
    const int ys[] = {0, logo.height - 1};
    for (int x : xs)
        for (int y : ys)
            EXPECT_TRUE(is_key(pixel(logo, x, y))) << "corner " << x << "," << y;
}

// ---- the opaque strips: copper texture and bar profile ----

class OpaqueStrip : public ::testing::TestWithParam<const char*> {};

TEST_P(OpaqueStrip, NoRowIsMagenta)
{
    const Picture strip = load_picture(GetParam());
    ASSERT_EQ(strip.width, 1);
    for (int y = 0; y < strip.height; ++y)
        EXPECT_FALSE(is_key(pixel(strip, 0, y))) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Strips, OpaqueStrip, ::testing::Values("copper1.bmp", "palkki.bmp"),
                         [](const auto& info) { return test_name(info.param); });

int colour_step(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The texture scrolls with period N: the last row meeting the first must be no harsher a step
// than rows already meet inside it, or a line flickers through the letters once per period.
TEST(Copper, WrapsWithoutASeam)
{
    const Picture copper = load_picture("copper1.bmp");
    ASSERT_EQ(copper.width, 1);
    ASSERT_GE(copper.height, 128);
    int largest_inner_step = 0;
    for (int y = 1; y < copper.height; ++y)
        largest_inner_step = std::max(largest_inner_step, colour_step(pixel(copper, 0, y - 1), pixel(copper, 0, y)));
    EXPECT_LE(colour_step(pixel(copper, 0, copper.height - 1), pixel(copper, 0, 0)), largest_inner_step);
}

// ---- texts ----

class TextFile : public ::testing::TestWithParam<TextKind> {
protected:
    void SetUp() override
    {
        const std::vector<unsigned char> bytes = read_asset(GetParam().asset);
        text.assign(bytes.begin(), bytes.end());
    }
    std::string text;
};

TEST_P(TextFile, SizeIsInRange)
{
    EXPECT_GE(text.size(), GetParam().min_bytes);
    EXPECT_LE(text.size(), GetParam().max_bytes);
}

TEST_P(TextFile, EveryByteIsDrawnOrALineEnd)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        EXPECT_TRUE(text_byte_drawable(c, GetParam()) || c == '\n' || c == '\r')
            << "byte " << int(c) << " at offset " << i;
    }
}

TEST_P(TextFile, LinesEndTheSameWay)
{
    const std::string line_end = GetParam().line_end;
    ASSERT_FALSE(text.empty());
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        const std::size_t length = text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
        ASSERT_EQ(text.substr(i, length), line_end) << "line end at offset " << i;
        i += length - 1;
        ++lines;
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(text.substr(text.size() - line_end.size()), line_end) << "the last line is ended too";
}

INSTANTIATE_TEST_SUITE_P(Texts, TextFile, ::testing::ValuesIn(text_kinds),
                         [](const auto& info) { return test_name(info.param.asset); });

}   // namespace
