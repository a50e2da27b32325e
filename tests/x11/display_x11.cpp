// Display formats on a real X server (run under Xvfb at depth 24 by ctest).
#include "shell/display.h"
#include <gtest/gtest.h>

struct X11Case {
    int requested;
    int depth;
};

class X11Modes : public ::testing::TestWithParam<X11Case> {};

TEST_P(X11Modes, CapturesTheScreenSurfaceFormat)
{
    const X11Case& c = GetParam();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(open_display(false, 640, 480, c.requested), 1) << SDL_GetError();
    EXPECT_EQ(display_format.depth, c.depth);
    EXPECT_EQ(display_format.depth, screen->format->BitsPerPixel);
    EXPECT_EQ(key_colour, SDL_MapRGB(screen->format, 255, 0, 255));
    EXPECT_EQ(grey_ramp[255], SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_Quit();
}

// A 24-bit X display has 32-bit pixels; 16 and 15 are shadowed, 8 and 24 become 32.
INSTANTIATE_TEST_SUITE_P(Depths, X11Modes, ::testing::Values(
    X11Case{0, 32}, X11Case{8, 32}, X11Case{15, 15}, X11Case{16, 16}, X11Case{24, 32}, X11Case{32, 32}));

TEST(X11Modes, ShadowedDepthIsNotTheVideoInfoFormat)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(open_display(false, 640, 480, 16), 1) << SDL_GetError();
    EXPECT_EQ(SDL_GetVideoInfo()->vfmt->BitsPerPixel, 32);   // still the hardware's format
    EXPECT_EQ(display_format.depth, 16);
    EXPECT_EQ(display_format.bytes_per_pixel, 2);
    EXPECT_EQ(key_colour, 0xF81Fu);
    SDL_Quit();
}
