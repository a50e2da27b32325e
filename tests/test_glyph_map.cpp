// test_glyph_map.cpp -- the byte-to-cell mapping both scrollers share.
#include "effects/glyph_map.h"
#include <gtest/gtest.h>
#include <ostream>

// Checks glyph_index over the whole range of a byte in two ways. A table of picked bytes pins the
// cell of each, one test per row, with PrintTo naming the row when it fails. A second mapping,
// built from ranges of the byte, is then compared with glyph_index for all 256 values, so a change
// of mapping has to be made in the ranges too, and in the table where it lists the byte.
struct GlyphCase {
    int byte;
    int cell;
};

static void PrintTo(const GlyphCase& c, std::ostream* out) { *out << "byte " << c.byte << " -> cell " << c.cell; }

class GlyphMapTable : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphMapTable, CellOfByte)
{
    EXPECT_EQ(glyph_index(static_cast<unsigned char>(GetParam().byte)), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Bytes, GlyphMapTable,
                         ::testing::Values(GlyphCase{0, -1}, GlyphCase{10, -1}, GlyphCase{13, -1}, GlyphCase{31, -1},
                                           GlyphCase{32, 0},                        // space, the first cell
                                           GlyphCase{65, 33}, GlyphCase{97, 33},    // A a
                                           GlyphCase{90, 58}, GlyphCase{122, 58},   // Z z
                                           GlyphCase{95, 67}, GlyphCase{91, 63},    // _ [ live after the letters
                                           GlyphCase{92, 64}, GlyphCase{93, 65}, GlyphCase{94, 66},
                                           GlyphCase{96, 64},   // ` shares the backslash's cell
                                           GlyphCase{126, 94}, GlyphCase{127, 95}, GlyphCase{128, 96},
                                           GlyphCase{159, 127}, GlyphCase{160, -128}, GlyphCase{162, -126},
                                           GlyphCase{255, -33}, GlyphCase{197, 59}, GlyphCase{229, 59},   // Å å
                                           GlyphCase{196, 60}, GlyphCase{228, 60},                        // Ä ä
                                           GlyphCase{214, 61}, GlyphCase{246, 61},                        // Ö ö
                                           GlyphCase{163, 62}));                                          // £

// The mapping as ranges of the input byte, written independently of the code's steps.
static int cell_by_range(int byte)
{
    // These come before the ranges because the plain rule would misplace them: 91 - 32 is 59, the
    // cell 197 and 229 use, so 91 has to give 63.
    switch (byte) {
    case 91: return 63;
    case 92:
    case 96: return 64;
    case 93: return 65;
    case 94: return 66;
    case 95: return 67;
    case 163: return 62;
    case 196:
    case 228: return 60;
    case 197:
    case 229: return 59;
    case 214:
    case 246: return 61;
    default: break;
    }
    if (byte < 32)
        return -1;
    // Lower case folds onto upper case: 97 - 64 and 65 - 32 are both 33. Tested after the next
    // range, 97 would give 65.
    if (byte >= 97 && byte <= 122)
        return byte - 64;
    if (byte < 160)
        return byte - 32;
    // This is byte - 32 wrapped to a signed 8-bit value: 160 - 32 = 128 becomes -128, and 255
    // gives -33.
    return byte - 288;
}

TEST(GlyphMap, EveryByteFollowsTheRanges)
{
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(glyph_index(static_cast<unsigned char>(byte)), cell_by_range(byte)) << "byte " << byte;
}
