// display_x11.cpp -- display formats on a real X server, run under Xvfb at depths 24 and 16 by ctest.
#include "base/display.h"
#include <gtest/gtest.h>

struct X11Case {
    int requested;
    int depth_on_24;   // the depth opened on a 24-bit X display (32-bit pixels)
    int depth_on_16;
};

// The X server's own pixel depth, as SDL reports it before any mode is set.
static int x_depth() { return SDL_GetVideoInfo()->vfmt->BitsPerPixel; }

class X11Modes : public ::testing::TestWithParam<X11Case> {};

TEST_P(X11Modes, CapturesTheScreenSurfaceFormat)
{
    const X11Case& c = GetParam();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const int x = x_depth();
    ASSERT_TRUE(x == 32 || x == 16) << x;
    ASSERT_EQ(open_display(false, 640, 480, c.requested), 1) << SDL_GetError();
    EXPECT_EQ(display_format.depth, x == 32 ? c.depth_on_24 : c.depth_on_16);
    EXPECT_EQ(display_format.depth, screen->format->BitsPerPixel);
    EXPECT_EQ(key_colour, SDL_MapRGB(screen->format, 255, 0, 255));
    EXPECT_EQ(grey_ramp[255], SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_Quit();
}

// 0 is the display's own depth, unshadowed; 15, 16 and 32 are opened as asked (shadowed where the
// display differs); for 8 and 24 SDL offers the display's depth, and a 24 offered becomes 32.
INSTANTIATE_TEST_SUITE_P(Depths, X11Modes,
                         ::testing::Values(X11Case{0, 32, 16}, X11Case{8, 32, 16}, X11Case{15, 15, 15},
                                           X11Case{16, 16, 16}, X11Case{24, 32, 16}, X11Case{32, 32, 32}));

// Asking for the depth the display lacks (16 on 24-bit X, 32 on 16-bit X) gives a shadow surface
// whose format is the one asked for, while the video info still names the hardware's.
TEST(X11Modes, ShadowedDepthIsNotTheVideoInfoFormat)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const int x = x_depth();
    const int asked = x == 32 ? 16 : 32;
    ASSERT_EQ(open_display(false, 640, 480, asked), 1) << SDL_GetError();
    EXPECT_EQ(SDL_GetVideoInfo()->vfmt->BitsPerPixel, x);
    EXPECT_EQ(display_format.depth, asked);
    EXPECT_EQ(display_format.bytes_per_pixel, asked / 8);
    EXPECT_EQ(key_colour, asked == 16 ? 0xF81Fu : 0xFF00FFu);
    SDL_Quit();
}
