// test_starfield.cpp -- the starfield: seeding, projection, respawn and advance, shading, the
// trail's erase, bounds.
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/random.h"
#include "effects/starfield.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A cleared 640 x 480 layer in a freshly captured format of the given depth.
static SurfacePtr new_layer(int depth)
{
    use_display_format(depth);
    return SurfacePtr(make_surface(640, 480, 0), &SDL_FreeSurface);
}

static Star (&stars)[star_table_size] = star_field().stars;

static void step_all(SDL_Surface* layer)
{
    for (int i = 0; i < star_field().count; ++i)
        step_star(layer, i);
}

static void clear_stars() { reset_starfield(); }

// Star 0 alone at a given position, as if seeded there.
static void place_star(double x, double y, double z)
{
    clear_stars();
    stars[0].x[0] = x;
    stars[0].y[0] = y;
    stars[0].z[0] = z;
}

struct Spot {
    int x, y;
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};

static std::vector<Spot> lit_pixels(SDL_Surface* layer)
{
    std::vector<Spot> lit;
    for (int y = 0; y < layer->h; ++y)
        for (int x = 0; x < layer->w; ++x)
            if (pixel_at(layer, x, y) != 0)
                lit.push_back({x, y});
    return lit;
}

static int differing_pixels(SDL_Surface* a, SDL_Surface* b)
{
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            count += pixel_at(a, x, y) != pixel_at(b, x, y);
    return count;
}

// --- Seeding ---------------------------------------------------------------------------------

TEST(StarSeeding, FirstStarsComeFromTheFirstDraws)
{
    seed_stars();
    const double expected[3][3] = {{-559, -133, 6334}, {-500, 569, 15724}, {78, -42, 6962}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stars[i].x[0], expected[i][0]) << "star " << i;
        EXPECT_EQ(stars[i].y[0], expected[i][1]) << "star " << i;
        EXPECT_EQ(stars[i].z[0], expected[i][2]) << "star " << i;
    }
}

TEST(StarSeeding, FillsOnlySlotZeroWithinTheSpawnRanges)
{
    seed_stars();
    for (const Star& s : stars) {
        const int half = star_spawn_spread / 2;
        ASSERT_GE(s.x[0], -half);
        ASSERT_LE(s.x[0], half - 1);
        ASSERT_GE(s.y[0], -half);
        ASSERT_LE(s.y[0], half - 1);
        ASSERT_GE(s.z[0], 0);
        ASSERT_LT(s.z[0], star_far_depth);
        for (int k = 1; k < star_history; ++k)
            ASSERT_EQ(s.z[k], 0.0) << "slot " << k << " must stay empty";
    }
}

// However many stars a frame steps, seeding covers the whole table, so the draws that follow it
// are always the same.
TEST(StarSeeding, TakesTheFirstDrawsForAllRecords)
{
    star_field().count = 10;
    seed_stars();
    const int after_seeding = next_random();
    set_random_state(1);
    for (int i = 0; i < star_seed_draws - 3; ++i)
        next_random();
    const Star& last = stars[star_table_size - 1];
    const int half = star_spawn_spread / 2;
    EXPECT_EQ(last.x[0], next_random() % star_spawn_spread - half);
    EXPECT_EQ(last.y[0], next_random() % star_spawn_spread - half);
    EXPECT_EQ(last.z[0], next_random() % int(star_far_depth));
    EXPECT_EQ(after_seeding, next_random());
}

// --- Projection ------------------------------------------------------------------------------

struct ProjectionCase {
    double x, y, z;
    int sx, sy;
};

static void PrintTo(const ProjectionCase& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ", " << c.z << ") -> (" << c.sx << ", " << c.sy << ")";
}

class StarProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(StarProjection, TruncatesTowardZero)
{
    const ProjectionCase c = GetParam();
    const StarPixel p = project_star(c.x, c.y, c.z);
    EXPECT_EQ(p.sx, c.sx);
    EXPECT_EQ(p.sy, c.sy);
}

INSTANTIATE_TEST_SUITE_P(
    Points, StarProjection,
    ::testing::Values(ProjectionCase{100, -50, 10000, 401, 200},    // 81.92 and 40.96 truncate to 81 and 40
                      ProjectionCase{78, -42, 6942, 412, 191},      // star 2 after its first advance
                      ProjectionCase{-559, -133, 6314, -405, 68},   // star 0 after its first advance: left of the layer
                      ProjectionCase{-600, -600, 20000, 75, -5},    // the respawn corner at the far plane
                      ProjectionCase{599, 599, 20000, 565, 485}, ProjectionCase{0, 0, 9, 320, 240}));

// --- Stepping one star -----------------------------------------------------------------------

TEST(StarStep, StarTwoIsDrawnInFrameOneAndStarZeroIsNot)
{
    SurfacePtr layer = new_layer(32);
    seed_stars();
    step_star(layer.get(), 0);
    EXPECT_TRUE(lit_pixels(layer.get()).empty()) << "star 0 projects to sx -405";
    step_star(layer.get(), 2);
    const std::vector<Spot> lit = lit_pixels(layer.get());
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0], (Spot{412, 191}));
    EXPECT_EQ(pixel_at(layer.get(), 412, 191), grey_ramp[168]);
}

struct RespawnCase {
    double z;
    bool respawned;
};

static void PrintTo(const RespawnCase& c, std::ostream* os)
{
    *os << "depth " << c.z << (c.respawned ? " respawns" : " stays");
}

class StarRespawn : public ::testing::TestWithParam<RespawnCase> {};

TEST_P(StarRespawn, OnlyBelowDepthTen)
{
    SurfacePtr layer = new_layer(32);
    place_star(10, 20, GetParam().z);
    stars[0].z[5] = 777;   // part of an old trail, which a respawn leaves alone
    step_star(layer.get(), 0);
    const Star& s = stars[0];
    if (GetParam().respawned) {
        // The first two draws of the source are 41 and 18467, x before y.
        EXPECT_EQ(s.x[0], -559);
        EXPECT_EQ(s.y[0], -133);
        EXPECT_EQ(s.z[0], 19980);
        EXPECT_EQ(next_random(), 6334) << "a respawn takes exactly two draws";
    } else {
        EXPECT_EQ(s.x[0], 10);
        EXPECT_EQ(s.y[0], 20);
        EXPECT_EQ(s.z[0], 9);
        EXPECT_EQ(next_random(), 41) << "no draw without a respawn";
    }
    EXPECT_EQ(s.z[6], 777) << "the history still shifts by one";
}

INSTANTIATE_TEST_SUITE_P(Depths, StarRespawn,
                         ::testing::Values(RespawnCase{9, true}, RespawnCase{9.5, true}, RespawnCase{10, false},
                                           RespawnCase{11, false}));

TEST(StarStep, AdvanceStopsAtDepthNineAndTheNextStepRespawns)
{
    SurfacePtr layer = new_layer(32);
    place_star(0, 0, 25);
    step_star(layer.get(), 0);
    EXPECT_EQ(stars[0].z[0], 9);
    EXPECT_EQ(stars[0].z[1], 9) << "after the shift slots 0 and 1 agree";
    EXPECT_EQ(pixel_at(layer.get(), 320, 240), grey_ramp[255]) << "plotted at depth 9";
    step_star(layer.get(), 0);
    EXPECT_EQ(stars[0].z[0], 19980);
}

TEST(StarStep, AdvancesByTheCurrentStarSpeed)
{
    SurfacePtr layer = new_layer(32);
    place_star(0, 0, 20000);
    const int speeds[] = {20, 100, 57};
    double expected = 20000;
    for (int speed : speeds) {
        controls.star_speed = speed;
        step_star(layer.get(), 0);
        expected -= speed;
        EXPECT_EQ(stars[0].z[0], expected) << "speed " << speed;
    }
}

// --- Shading ---------------------------------------------------------------------------------

struct ShadeCase {
    int depth;
    int grey;
};

static void PrintTo(const ShadeCase& c, std::ostream* os) { *os << "depth " << c.depth << " -> grey " << c.grey; }

class StarShade : public ::testing::TestWithParam<ShadeCase> {};

// At 32 bits every grey level has a pixel of its own, so the written value names the level.
TEST_P(StarShade, BrightnessFallsWithDepth)
{
    SurfacePtr layer = new_layer(32);
    plot_star(layer.get(), 17, 23, GetParam().depth);
    EXPECT_EQ(pixel_at(layer.get(), 17, 23), grey_ramp[GetParam().grey]);
}

INSTANTIATE_TEST_SUITE_P(Depths, StarShade,
                         ::testing::Values(ShadeCase{9, 255}, ShadeCase{78, 255}, ShadeCase{79, 255},
                                           ShadeCase{156, 255}, ShadeCase{157, 254}, ShadeCase{1000, 244},
                                           ShadeCase{5000, 192}, ShadeCase{6942, 168}, ShadeCase{10000, 128},
                                           ShadeCase{15000, 64}, ShadeCase{19980, 1}, ShadeCase{20000, 0},
                                           ShadeCase{40000, 0}));

// --- Pixel width and bounds ------------------------------------------------------------------

// A 640 x 480 layer inside a larger buffer: guard rows above and below, and a padded pitch, so a
// write that misses the layer, or steps rows by the wrong width, lands on guard bytes.
class StarBounds : public ::testing::TestWithParam<int> {
protected:
    static constexpr std::uint8_t guard = 0xA5;
    static constexpr int guard_rows = 4;
    static constexpr int padding = 12;

    void SetUp() override
    {
        use_display_format(GetParam());
        const int bytes = display_format.bytes_per_pixel;
        pitch = 640 * bytes + padding;
        buffer.assign(std::size_t(pitch) * (480 + 2 * guard_rows), guard);
        std::uint8_t* first_row = buffer.data() + pitch * guard_rows;
        for (int y = 0; y < 480; ++y)
            std::memset(first_row + y * pitch, 0, std::size_t(640 * bytes));
        const DisplayFormat& f = display_format;
        layer = SDL_CreateRGBSurfaceFrom(first_row, 640, 480, f.depth, pitch, f.r_mask, f.g_mask, f.b_mask, 0);
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override { SDL_FreeSurface(layer); }

    bool is_guard(std::size_t offset) const
    {
        const std::size_t start = std::size_t(pitch) * guard_rows;
        const std::size_t end = start + std::size_t(pitch) * 480;
        if (offset < start || offset >= end)
            return true;
        return int((offset - start) % pitch) >= 640 * display_format.bytes_per_pixel;
    }

    int damaged_guard_bytes() const
    {
        int damaged = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i)
            damaged += is_guard(i) && buffer[i] != guard;
        return damaged;
    }

    std::vector<std::uint8_t> buffer;
    int pitch = 0;
    SDL_Surface* layer = nullptr;
};

TEST_P(StarBounds, PlotsReachTheCornersAndNothingBeyond)
{
    const Spot outside[] = {{-1, 0},    {0, -1},  {640, 0},   {0, 480},       {640, 479},
                            {639, 480}, {-1, -1}, {640, 480}, {-100000, 240}, {320, 100000}};
    for (const Spot& p : outside)
        plot_star(layer, p.x, p.y, 9);
    EXPECT_TRUE(lit_pixels(layer).empty());

    const Spot corners[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (const Spot& p : corners)
        plot_star(layer, p.x, p.y, 9);
    EXPECT_EQ(lit_pixels(layer), std::vector<Spot>(std::begin(corners), std::end(corners)));
    for (const Spot& p : corners)
        EXPECT_EQ(pixel_at(layer, p.x, p.y), grey_ramp[255]);
    EXPECT_EQ(damaged_guard_bytes(), 0);
}

TEST_P(StarBounds, StarsFlyingOffTheLayerWriteNothingOutsideIt)
{
    seed_stars();
    controls.star_speed = 100;
    for (int frame = 0; frame < 300; ++frame)   // many stars reach depth 9 and leave the layer
        step_all(layer);
    EXPECT_FALSE(lit_pixels(layer).empty());
    EXPECT_EQ(damaged_guard_bytes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, StarBounds, ::testing::Values(15, 16, 32));

// --- Trails and the erase --------------------------------------------------------------------

class StarTrail : public ::testing::TestWithParam<int> {};

// A near star moves several pixels a frame, so each of its points has a pixel of its own.
TEST_P(StarTrail, KeepsItsTrailAndTheFrameAfterItErasesFrameOne)
{
    SurfacePtr layer = new_layer(GetParam());
    place_star(50, 30, 2000);
    std::vector<Spot> drawn;
    for (int frame = 1; frame <= star_trail_length + 1; ++frame) {
        step_star(layer.get(), 0);
        const StarPixel p = project_star(stars[0].x[0], stars[0].y[0], stars[0].z[0]);
        drawn.push_back({p.sx, p.sy});
        const std::vector<Spot> lit = lit_pixels(layer.get());
        const std::size_t first_kept = frame <= star_trail_length ? 0 : std::size_t(frame - star_trail_length);
        EXPECT_EQ(lit, std::vector<Spot>(drawn.begin() + first_kept, drawn.end())) << "frame " << frame;
    }
    EXPECT_EQ(pixel_at(layer.get(), drawn[0].x, drawn[0].y), 0u);
}

TEST_P(StarTrail, TheTrailOfARespawnedStarIsErasedNineFramesLater)
{
    SurfacePtr layer = new_layer(GetParam());
    place_star(1, 0, 69);   // drawn at (487, 240) and (602, 240), then off the layer at depth 9
    step_star(layer.get(), 0);
    step_star(layer.get(), 0);
    const Spot old_points[] = {{487, 240}, {602, 240}};
    for (int frame = 3; frame <= 9; ++frame)
        step_star(layer.get(), 0);
    EXPECT_EQ(stars[0].z[0], 19980 - 5 * 20) << "respawned in frame 4";
    for (const Spot& p : old_points)
        EXPECT_NE(pixel_at(layer.get(), p.x, p.y), 0u);
    step_star(layer.get(), 0);
    step_star(layer.get(), 0);
    for (const Spot& p : old_points)
        EXPECT_EQ(pixel_at(layer.get(), p.x, p.y), 0u) << p.x;
}

// Frame 1 drawn onto the layer or onto a throw-away surface must make no difference once its points
// are erased, for the whole table and whatever the speed did in between: each erase re-projects its
// stored point and so blanks exactly the pixel drawn there star_trail_length frames before.
TEST_P(StarTrail, TheErasingFrameLeavesTheLayerAsIfFrameOneWasNeverDrawn)
{
    const std::vector<int> speeds = {20, 20, 60, 100, 100, 35, 20, 80, 20, 20};
    auto run = [&](bool frame_one_on_layer) {
        SurfacePtr layer = new_layer(GetParam());
        SurfacePtr elsewhere = new_layer(GetParam());
        clear_stars();
        set_random_state(1);
        seed_stars();
        for (int frame = 1; frame <= star_trail_length + 1; ++frame) {
            controls.star_speed = speeds[std::size_t(frame - 1) % speeds.size()];
            step_all(frame == 1 && !frame_one_on_layer ? elsewhere.get() : layer.get());
            if (frame == 1 && frame_one_on_layer) {
                EXPECT_GT(lit_pixels(layer.get()).size(), 100u) << "frame 1 must draw for this to show";
            }
        }
        return layer;
    };
    SurfacePtr all_frames = run(true);
    SurfacePtr without_frame_one = run(false);
    EXPECT_EQ(differing_pixels(all_frames.get(), without_frame_one.get()), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, StarTrail, ::testing::Values(15, 16, 32));

// --- The frame's pass over the table ---------------------------------------------------------

// The frame steps the whole table in one pass with the shifts after it, then copies the layer onto
// the screen: the table, the random draws and the layer must come out as star by star, and the
// screen as a copy of the layer. Fast stars, so that many respawn and fly off in 120 frames.
TEST_P(StarTrail, TheFramesPassLeavesWhatStepsStarByStarLeave)
{
    struct Run {
        SurfacePtr layer, copy;
        std::vector<Star> table;
        std::uint32_t next_draw;
    };
    auto run = [&](bool whole_pass, int count) {
        Run r = {new_layer(GetParam()), new_layer(GetParam()), {}, 0};
        clear_stars();
        set_random_state(1);
        seed_stars();
        star_field().count = count;
        scene.star_layer = r.layer.get();
        screen = r.copy.get();
        for (int frame = 1; frame <= 120; ++frame) {
            controls.star_speed = frame % 7 == 0 ? 20 : 100;
            if (whole_pass)
                step_starfield();
            else
                step_all(r.layer.get());
        }
        scene.star_layer = nullptr;
        screen = nullptr;
        star_field().count = star_table_size;
        r.table.assign(std::begin(stars), std::end(stars));
        r.next_draw = std::uint32_t(next_random());
        return r;
    };
    for (int count : {star_table_size, 37}) {
        const Run by_star = run(false, count);
        const Run by_pass = run(true, count);
        EXPECT_EQ(std::memcmp(by_star.table.data(), by_pass.table.data(), sizeof(Star) * by_star.table.size()), 0)
            << count << " stars";
        EXPECT_EQ(by_star.next_draw, by_pass.next_draw) << count << " stars";
        EXPECT_EQ(differing_pixels(by_star.layer.get(), by_pass.layer.get()), 0) << count << " stars";
        EXPECT_EQ(differing_pixels(by_pass.layer.get(), by_pass.copy.get()), 0) << count << " stars";
        EXPECT_GT(lit_pixels(by_pass.layer.get()).size(), std::size_t(count)) << count << " stars";
    }
}
