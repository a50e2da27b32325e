// test_logo.cpp -- the bouncing logo: its flight, the landing and relaunch, and where it is drawn.
#include "assets/scene.h"
#include "base/display.h"
#include "base/random.h"
#include "effects/logo.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <ostream>
#include <set>
#include <vector>

// The screen is a plain surface and the logo a block with one marked pixel in its middle; where
// the mark lands on the screen tells where the logo's top-left corner was put, even when clipped.
class Logo : public ::testing::Test {
protected:
    static constexpr std::uint32_t background = 0x000001;
    static constexpr std::uint32_t body = 0x00FF00;
    static constexpr std::uint32_t mark = 0xABCDEF;

    void SetUp() override
    {
        use_display_format(32);
        screen = make_surface(screen_width, screen_height, background);
        use_logo(101, 8);
    }
    void TearDown() override { free_test_scene(); }

    void use_logo(int width, int height, int mark_row = -1)
    {
        SDL_FreeSurface(scene.logo);
        scene.logo = make_surface(width, height, body);
        mark_x = width / 2;
        mark_y = mark_row < 0 ? height / 2 : mark_row;
        set_pixel(scene.logo, mark_x, mark_y, mark);
    }

    struct Spot {
        int x, y;
    };

    // One frame's step onto a cleared screen; the corner the logo was blitted to, INT_MIN for both
    // when the mark fell outside the screen.
    Spot step_and_find()
    {
        SDL_FillRect(screen, nullptr, background);
        step_logo();
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
                if (pixel_at(screen, x, y) == mark)
                    return {x - mark_x, y - mark_y};
        return {INT_MIN, INT_MIN};
    }

    std::vector<int> heights_of_frames(int frames)   // index 0 is frame 1
    {
        std::vector<int> ys;
        for (int i = 0; i < frames; ++i)
            ys.push_back(step_and_find().y);
        return ys;
    }

    int mark_x = 0, mark_y = 0;
};

TEST_F(Logo, RestsOnTheFloorInFrameOneThenRises)
{
    const std::vector<int> ys = heights_of_frames(3);
    EXPECT_EQ(ys, (std::vector<int>{logo_floor_y, logo_floor_y - 10, logo_floor_y - 20}));
}

TEST_F(Logo, FirstFlightTopsOutAtY95InFrames46To51)
{
    const std::vector<int> ys = heights_of_frames(96);
    std::vector<int> top_frames;
    for (int frame = 1; frame <= 96; ++frame) {
        EXPECT_GE(ys[frame - 1], 95) << "frame " << frame;
        EXPECT_LE(ys[frame - 1], logo_floor_y) << "frame " << frame << ": no landing yet";
        if (ys[frame - 1] == 95)
            top_frames.push_back(frame);
    }
    EXPECT_EQ(top_frames, (std::vector<int>{46, 47, 48, 49, 50, 51}));
}

TEST_F(Logo, LandsInFrame97BelowTheFloorAndStartsANewFlight)
{
    heights_of_frames(96);
    EXPECT_EQ(logo_bounce().launch_speed, 70.0);
    EXPECT_EQ(step_and_find().y, 352) << "the landing frame still draws below the floor";
    // The first draw of the random source is 41: 41 % 65 + 30.
    EXPECT_EQ(logo_bounce().launch_speed, 71.0);
    EXPECT_EQ(logo_bounce().flight_time, 0.0);
    EXPECT_EQ(step_and_find().y, logo_floor_y);
    EXPECT_EQ(step_and_find().y, logo_floor_y - 10) << "height trunc(0.15 * 71 - 0.11025) = 10";
    EXPECT_EQ(next_random(), 18467) << "one landing, one draw";
}

struct FloorCase {
    double flight_time;
    double launch_speed;
    int y;
    bool lands;
};

static void PrintTo(const FloorCase& c, std::ostream* os)
{
    *os << "t " << c.flight_time << " v " << c.launch_speed << " -> y ";
    if (c.y == INT_MIN)
        *os << "off screen";
    else
        *os << c.y;
    *os << (c.lands ? " lands" : "");
}

class LogoFloor : public Logo, public ::testing::WithParamInterface<FloorCase> {};

// A height just below 0 truncates to 0: the landing shows only once the logo is a pixel down.
TEST_P(LogoFloor, LandsOnlyOnceAPixelBelowTheFloor)
{
    const FloorCase c = GetParam();
    logo_bounce().flight_time = c.flight_time;
    logo_bounce().launch_speed = c.launch_speed;
    EXPECT_EQ(step_and_find().y, c.y);
    if (c.lands) {
        EXPECT_EQ(logo_bounce().flight_time, 0.0);
        EXPECT_EQ(logo_bounce().launch_speed, 71.0);
    } else {
        EXPECT_EQ(logo_bounce().flight_time, c.flight_time + 0.15);
        EXPECT_EQ(logo_bounce().launch_speed, c.launch_speed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, LogoFloor,
    ::testing::Values(
        FloorCase{0.0, 0.0, logo_floor_y, false},          // height 0
        FloorCase{0.4, 0.0, logo_floor_y, false},          // height -0.784
        FloorCase{0.5, 0.0, logo_floor_y + 1, true},       // height -1.225
        FloorCase{20.0, 94.0, logo_floor_y + 80, true},    // height -80
        FloorCase{10.0, 50.0, logo_floor_y - 10, false},   // height 10 on the way down
        // The floor test is on the 16-bit coordinate: the floor + 42000 wraps to -23192, far above the screen.
        FloorCase{100.0, 70.0, INT_MIN, false}));

TEST_F(Logo, RelaunchSpeedsAreWholeFrom30To94)
{
    std::set<double> seen;
    for (int landing = 0; landing < 5000; ++landing) {
        logo_bounce().flight_time = 20.0;   // below the floor for every launch speed
        step_logo();
        const double v = logo_bounce().launch_speed;
        ASSERT_EQ(logo_bounce().flight_time, 0.0) << "landing " << landing;
        ASSERT_EQ(v, double(int(v))) << "landing " << landing;
        seen.insert(v);
    }
    ASSERT_EQ(seen.size(), 65u) << "every speed from 30 to 94 turns up";
    EXPECT_EQ(*seen.begin(), 30.0);
    EXPECT_EQ(*seen.rbegin(), 94.0);
}

TEST_F(Logo, TheHighestThrowRisesAboveTheScreenAndStillShows)
{
    use_logo(101, 200, 150);   // the mark shows from y -150 to 329, which covers the top of the flight
    logo_bounce().launch_speed = 94.0;
    int highest = INT_MAX;
    for (int frame = 0; frame < 120; ++frame) {
        const Spot corner = step_and_find();
        if (corner.y != INT_MIN)
            highest = std::min(highest, corner.y);
    }
    EXPECT_EQ(highest, -106);
}

struct WidthCase {
    int width;
    int x;
};

static void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.width << " wide -> x " << c.x; }

class LogoCentre : public Logo, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LogoCentre, HalvesTheSpareWidthTowardZero)
{
    use_logo(GetParam().width, 8);
    const Spot corner = step_and_find();
    EXPECT_EQ(corner.x, GetParam().x);
    EXPECT_EQ(corner.y, logo_floor_y);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LogoCentre,
    ::testing::Values(WidthCase{101, 269}, WidthCase{100, 270}, WidthCase{1, 319}, WidthCase{640, 0},
                      WidthCase{643, -1}));   // -3 / 2 is -1, not -2: the logo hangs one pixel off the left edge
