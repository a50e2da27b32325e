// test_display.cpp -- the display's pixel format: composition, the precomputed pixels, and which
// modes are opened.
#include "base/display.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <ostream>

// Checks the display's pixel format in two ways. The format tests call use_display_format alone
// and compare the globals it sets, key_colour and grey_ramp, with worked pixel words. The mode
// tests go through SDL: they open a display, compare display_format with the surface in screen,
// and end with SDL_Quit. These globals outlive a test, so each test first sets up the state it
// reads.
struct FormatCase {
    int depth;
    std::uint32_t key, grey255, grey128, grey8;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// shown as raw bytes.
static void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.depth << " bits"; }

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, KeyAndGreysMatchTheWorkedValues)
{
    const FormatCase& c = GetParam();
    use_display_format(c.depth);
    EXPECT_EQ(key_colour, c.key);
    EXPECT_EQ(grey_ramp[255], c.grey255);
    EXPECT_EQ(grey_ramp[128], c.grey128);
    EXPECT_EQ(grey_ramp[8], c.grey8);
    EXPECT_EQ(grey_ramp[0], 0u);
    EXPECT_EQ(display_pixel(255, 0, 255), c.key);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTable,
                         ::testing::Values(FormatCase{16, 0xF81F, 0xFFFF, 0x8410, 0x0841},
                                           FormatCase{15, 0x7C1F, 0x7FFF, 0x4210, 0x0421},
                                           FormatCase{32, 0x00FF00FF, 0x00FFFFFF, 0x00808080, 0x00080808}));

TEST(DisplayPixel, DropsLowBitsPerChannel)
{
    use_display_format(16);
    // Red and blue keep five bits, 7 >> 3 = 0; green keeps six, 7 >> 2 = 1, which lands at bit 5
    // as 0x20.
    EXPECT_EQ(grey_ramp[7], 0x0020u);   // only a trace of green survives
    use_display_format(32);
    EXPECT_EQ(display_pixel(0x30, 0x20, 0x10), 0x00302010u);
}

// The dummy driver's own depth is 8 and it packs depth 15 into one byte: every depth the pixel code
// cannot write must come out as one it can.
struct ModeCase {
    int requested;
    int depth;
    int bytes;
};

static void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << "depth " << c.requested << " asked -> " << c.depth << " bits, " << c.bytes << " bytes";
}

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, OpensAWritableFormat)
{
    const ModeCase& c = GetParam();
    ASSERT_TRUE(open_test_display(c.requested)) << SDL_GetError();
    EXPECT_EQ(screen->w, screen_width);
    EXPECT_EQ(screen->h, screen_height);
    EXPECT_EQ(display_format.depth, c.depth);
    // A lower bound only, because SDL may pad each row beyond its pixels.
    EXPECT_GE(screen->pitch, screen_width * c.bytes);
    EXPECT_EQ(display_format.bytes_per_pixel, c.bytes);
    // Captured from the surface itself, whatever the video info's format says.
    EXPECT_EQ(display_format.depth, screen->format->BitsPerPixel);
    EXPECT_EQ(display_format.r_mask, screen->format->Rmask);
    EXPECT_EQ(key_colour, SDL_MapRGB(screen->format, 255, 0, 255));
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Depths, ModeTable,
                         ::testing::Values(ModeCase{0, 32, 4}, ModeCase{8, 32, 4}, ModeCase{15, 32, 4},
                                           ModeCase{16, 16, 2}, ModeCase{24, 32, 4}, ModeCase{32, 32, 4},
                                           ModeCase{-16, 32, 4}));

TEST(OpenDisplay, CursorHiddenInFullScreenOnly)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(open_display(false, screen_width, screen_height, 0), 1);
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ASSERT_EQ(open_display(true, screen_width, screen_height, 0), 1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(screen->flags & SDL_FULLSCREEN);
    SDL_Quit();
}

TEST(OpenDisplay, FailureLeavesTheFormatUnwritten)
{
    // Set before SDL_Init, which reads the variable when it picks the video driver.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Neither marker is a value that the format tables expect, so a write by the failing
    // open_display would show in the checks below.
    display_format.depth = -99;
    key_colour = 0x1234;
    SDL_Init(SDL_INIT_VIDEO);
    EXPECT_EQ(open_display(false, screen_width, screen_height, 0), 0);
    EXPECT_EQ(display_format.depth, -99);
    EXPECT_EQ(key_colour, 0x1234u);
    EXPECT_EQ(screen, nullptr);
    SDL_Quit();
}
