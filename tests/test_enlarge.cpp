// test_enlarge.cpp -- the picture's place in a window of any size, and the enlargement by whole
// pixels: every window pixel is its picture pixel's colour, nothing outside the placement is touched.
#include "base/display.h"
#include "base/enlarge.h"
#include "support/pixels.h"
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// Tests how a 640 x 480 picture is fitted into a window and enlarged there. The first table checks
// place_picture by its numbers alone. The second feeds the Placement it returns to
// enlarge_picture, then recomputes for every window pixel which picture pixel it should show. The
// display format must be chosen before any surface is made, since the picture's values depend on
// it.
struct PlaceCase {
    int window_width, window_height;
    // In the order the table fills it: factor, corner in the window, corner in the picture, then
    // the size in window pixels, already multiplied by the factor.
    Placement expected;
};

static void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.window_width << "x" << c.window_height << " -> factor " << c.expected.factor;
}

class PlaceTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTable, LargestWholeFactorCentred)
{
    const PlaceCase& c = GetParam();
    const Placement p = place_picture(screen_width, screen_height, c.window_width, c.window_height);
    const Placement& e = c.expected;
    EXPECT_EQ(p.factor, e.factor);
    EXPECT_EQ(p.window_x, e.window_x);
    EXPECT_EQ(p.window_y, e.window_y);
    EXPECT_EQ(p.picture_x, e.picture_x);
    EXPECT_EQ(p.picture_y, e.picture_y);
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
}

// For 1920 x 1080 the width would allow 3 but the height only 2, so 1280 x 960 is shown with
// margins (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Odd margins round down: 639 / 2 =
// 319. A window smaller than the picture keeps factor 1 and moves the picture corner instead: (640
// - 320) / 2 = 160.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceTable,
    ::testing::Values(PlaceCase{640, 480, {1, 0, 0, 0, 0, 640, 480}},
                      PlaceCase{1279, 959, {1, 319, 239, 0, 0, 640, 480}},   // just short of 2x
                      PlaceCase{1280, 960, {2, 0, 0, 0, 0, 1280, 960}},
                      PlaceCase{1920, 1080, {2, 320, 60, 0, 0, 1280, 960}},   // the height limits it
                      PlaceCase{1920, 1440, {3, 0, 0, 0, 0, 1920, 1440}},
                      PlaceCase{3840, 2160, {4, 640, 120, 0, 0, 2560, 1920}},
                      PlaceCase{2000, 500, {1, 680, 10, 0, 0, 640, 480}},     // wide and low
                      PlaceCase{320, 200, {1, 0, 0, 160, 140, 320, 200}},     // smaller: the centre at 1x
                      PlaceCase{1000, 300, {1, 180, 0, 0, 90, 640, 300}}));   // lower only

// A picture whose every pixel is its own value, so that a pixel taken from the wrong place shows.
static SDL_Surface* numbered_picture()
{
    SDL_Surface* s = make_surface(screen_width, screen_height);
    // A step right adds 7 and a step down adds 3, so a sample one column or row off changes the
    // value. The largest, 639 * 7 + 479 * 3 = 5910, fits under both masks.
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            set_pixel(s, x, y, std::uint32_t(x * 7 + y * 3) & (display_format.depth == 32 ? 0xFFFFFFu : 0x7FFFu));
    return s;
}

class EnlargeTable : public ::testing::TestWithParam<std::tuple<int, int, int>> {};   // depth, window w, h

TEST_P(EnlargeTable, EveryPixelFromItsBlock)
{
    const auto [depth, width, height] = GetParam();
    use_display_format(depth);
    SDL_Surface* picture = numbered_picture();
    // The window starts filled with this value, so a margin pixel that enlarge_picture overwrites
    // is noticed.
    const std::uint32_t outside = 0x1234;
    SDL_Surface* window = make_surface(width, height, outside);
    ASSERT_TRUE(picture && window);
    const Placement p = place_picture(screen_width, screen_height, width, height);
    enlarge_picture(picture, window, p);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside =
                x >= p.window_x && x < p.window_x + p.width && y >= p.window_y && y < p.window_y + p.height;
            // Whole division maps each factor x factor block to one picture pixel: with window_x
            // 320 and factor 2, columns 322 and 323 both give picture column 1.
            const std::uint32_t expected = inside ? pixel_at(picture, p.picture_x + (x - p.window_x) / p.factor,
                                                             p.picture_y + (y - p.window_y) / p.factor)
                                                  : outside;
            // ASSERT ends the case at the first wrong pixel; EXPECT could report up to two million
            // of them.
            ASSERT_EQ(pixel_at(window, x, y), expected) << "at " << x << "," << y;
        }
    SDL_FreeSurface(window);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnlargeTable,
                         ::testing::Values(std::make_tuple(32, 640, 480), std::make_tuple(32, 1920, 1080),
                                           std::make_tuple(16, 1920, 1080), std::make_tuple(15, 1300, 1000),
                                           std::make_tuple(32, 1920, 1440), std::make_tuple(16, 320, 200),
                                           std::make_tuple(32, 1000, 300)));
