// test_sine_scroller.cpp -- the copper sine scroller: the wave's rows, the cells and their text,
// the copper bands, the counters.
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "effects/glyph_map.h"
#include "effects/sine_scroller.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

// ---- the wave row as a function

struct WaveCase {
    // 64 bits wide, because the 32-bit counter read as unsigned plus a column's offset can pass
    // the signed 32-bit range.
    std::int64_t phase;
    double amplitude, period;
    std::int32_t tan_wave;
    int row;
};

static void PrintTo(const WaveCase& w, std::ostream* out)
{
    *out << "phase " << w.phase << ", amplitude " << w.amplitude << ", period " << w.period << ", tangent "
         << w.tan_wave << " -> row " << w.row;
}

class WaveRow : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveRow, RowOfPhase)
{
    const WaveCase& w = GetParam();
    // wave_row takes its controls as an argument, so a local set is enough and the global one is
    // left alone.
    Controls c;
    c.wave_amplitude = w.amplitude;
    c.wave_period = w.period;
    c.tan_wave = w.tan_wave;
    EXPECT_EQ(wave_row(w.phase, c), w.row);
}

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// At period 100, phases 157, 471 and 628 are 1.57, 4.71 and 6.28 radians, a little short of a
// quarter, three quarters and a whole wave, so the sine does not quite reach 1. The 16-bit cases
// work out as 138294 - 2 * 65536 = 7222 and -137974 + 2 * 65536 = -6902. Phase 628 gives 7222 at
// period 100 and at period 0 alike: the tangent term does not use the period.
INSTANTIATE_TEST_SUITE_P(
    Phases, WaveRow,
    ::testing::Values(WaveCase{0, 110, 100, 0, wave_baseline},
                      WaveCase{157, 110, 100, 0, wave_baseline + 109},    // 109.99997 truncates, never rounds up
                      WaveCase{471, 110, 100, 0, wave_baseline - 109},    // -109.9997 truncates toward zero
                      WaveCase{628, 110, 100, 1, 7222},                   // 138294 kept as a signed 16-bit value
                      WaveCase{628, -110, 100, 1, -6902},                 // -137974 likewise
                      WaveCase{157, -110, 100, 0, wave_baseline - 109},   // negative amplitude mirrors
                      WaveCase{157, 110, -100, 0, wave_baseline - 109},   // so does a negative period
                      WaveCase{157, 0, 100, 0, wave_baseline},
                      WaveCase{157, 110, 0, 0, wave_baseline},       // period 0: the sine is not a number
                      WaveCase{0, 110, 0, 0, wave_baseline},         // 0 / 0
                      WaveCase{628, 110, 0, 1, 7222},                // ... and the tangent term still counts
                      WaveCase{157, 1e300, 100, 1, wave_baseline},   // beyond 64 bits counts as 0
                      WaveCase{157, not_a_number, 100, 1, wave_baseline},
                      WaveCase{157, 9e18, 100, 1, -24928},        // the sum passes 2^63 and wraps
                      WaveCase{2147484247, 110, 100, 0, 255}));   // a phase past the 32-bit range

TEST(WaveRowMirror, NegativeAmplitudeOrPeriodMirrorsAboutTheBaseline)
{
    Controls up, down, back;
    down.wave_amplitude = -up.wave_amplitude;
    back.wave_period = -up.wave_period;
    for (std::int64_t p = 0; p < 2000; ++p) {
        // The sum comes out exact because truncation toward zero treats both signs alike. Rounding
        // down would turn -109.9997 into -110 and miss by one row.
        EXPECT_EQ(wave_row(p, up) + wave_row(p, down), 2 * wave_baseline) << "phase " << p;
        EXPECT_EQ(wave_row(p, back), wave_row(p, down)) << "phase " << p;
    }
}

// ---- frames drawn into a scene of known surfaces

constexpr int font_cells = 68;
constexpr int copper_height = 50;
constexpr std::uint32_t font_ink = 0x0001;   // the font's own colour never reaches the canvas
constexpr std::uint32_t screen_colour = 0x0007;
// The rows get the values 0x0200 to 0x0231, one each, so a canvas pixel tells which copper row it
// was taken from.
static std::uint32_t copper_colour(int row) { return 0x0200 + std::uint32_t(row); }

// Glyph g's column k: rows 0 and 13..31 opaque, rows 1..7 spell g and rows 8..12 spell k in binary,
// so a canvas column tells which byte and which column of its cell it shows.
static bool font_opaque(int g, int k, int row)
{
    // Row 0 is opaque in all glyphs, so top_row finds the glyph's true top and column_at can tell
    // an undrawn column from glyph 0, column 0.
    if (row == 0 || row >= 13)
        return true;
    // Glyph 33 is 0100001 in binary, which paints rows 1 and 6; column 10 is 01010, which paints
    // rows 9 and 11. Seven bits are enough for 68 glyphs and five for 25 columns.
    if (row <= 7)
        return (g >> (row - 1)) & 1;
    return (k >> (row - 8)) & 1;
}

// Paints the top rows only and leaves the rest as it was, which
// ShortFontIsReadOnlyDownToItsLastRow relies on.
static void paint_font(SDL_Surface* font, int rows)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < font->w; ++x)
            set_pixel(font, x, y, font_opaque(x / big_cell_width, x % big_cell_width, y) ? font_ink : key_colour);
}

struct ShownColumn {
    int glyph;   // -1: nothing drawn
    int k;
    bool operator==(const ShownColumn& o) const { return glyph == o.glyph && k == o.k; }
};

static void PrintTo(const ShownColumn& c, std::ostream* out) { *out << "{glyph " << c.glyph << ", k " << c.k << "}"; }

// The cast matters for bytes from 0x80 up, which are negative where char is signed.
static ShownColumn glyph_column(char byte, int k) { return {glyph_index(static_cast<unsigned char>(byte)), k}; }
constexpr ShownColumn nothing{-1, 0};

// Kept apart from gtest's classes because its users have different parameter types: each derives
// from this and from its own TestWithParam, then calls start and stop from SetUp and TearDown. A
// test sets its text and counters after start, then steps the scroller.
class SineFixture {
protected:
    void start(int depth)
    {
        use_display_format(depth);
        // The counters, the controls and the scene are global and outlive a test, so each is put
        // back to its defaults before the surfaces are made.
        sine_scroll() = {};
        controls = Controls();
        scene = {};
        scene.big_glyph_width = big_cell_width;
        scene.big_glyph_height = big_cell_height;
        scene.big_font = make_surface(font_cells * big_cell_width, big_cell_height);
        paint_font(scene.big_font, big_cell_height);
        SDL_SetColorKey(scene.big_font, SDL_SRCCOLORKEY, key_colour);
        // The fill 0x0300 lies outside the range of copper_colour, so a read of column 1 would
        // show as a wrong colour.
        scene.copper_texture = make_surface(2, copper_height, 0x0300);   // column 1 is never read
        for (int y = 0; y < copper_height; ++y)
            set_pixel(scene.copper_texture, 0, y, copper_colour(y));
        scene.sine_canvas = make_surface(screen_width, screen_height, key_colour);
        SDL_SetColorKey(scene.sine_canvas, SDL_SRCCOLORKEY, key_colour);
        screen = make_surface(screen_width, screen_height, screen_colour);
    }

    void stop() { free_test_scene(); }

    void set_text(const std::string& bytes)
    {
        // The scene gets a pointer into this member, not into the argument, which may be a
        // temporary. The string has to stay unchanged while the scroller runs.
        text = bytes;
        scene.sine_text = reinterpret_cast<const unsigned char*>(text.data());
        scene.sine_text_length = std::int32_t(text.size());
    }

    bool painted(int x, int y) const { return pixel_at(scene.sine_canvas, x, y) != key_colour; }

    // The first painted row from the top, or -1 for an empty column. For a glyph cut off by the
    // upper edge this is not the row its top lies on.
    int top_row(int x) const
    {
        for (int y = 0; y < screen_height; ++y)
            if (painted(x, y))
                return y;
        return -1;
    }

    int painted_count() const
    {
        int n = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                n += painted(x, y);
        return n;
    }

    // Decodes the column at x whose glyph top is at row top.
    ShownColumn column_at(int x, int top = wave_baseline) const
    {
        // Since row 0 of a glyph is opaque, an unpainted top means that no glyph was drawn there.
        if (!painted(x, top))
            return nothing;
        ShownColumn c{0, 0};
        // Reverses font_opaque: painted rows 1 and 6 give 1 | 32 = 33, the glyph of 'A'. It reads
        // down to top + 12, so that row must lie on the canvas.
        for (int bit = 0; bit < 7; ++bit)
            c.glyph |= int(painted(x, top + 1 + bit)) << bit;
        for (int bit = 0; bit < 5; ++bit)
            c.k |= int(painted(x, top + 8 + bit)) << bit;
        return c;
    }

    std::string text;
};

class SineScroller : public SineFixture, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { start(GetParam()); }
    void TearDown() override { stop(); }
};

TEST_P(SineScroller, FirstFrameColumnsTopOnTheWave)
{
    set_text(std::string(30, 'A'));
    // Filled with a colour that counts as painted: if the step did not clear the canvas first, the
    // empty columns checked below would report row 0.
    SDL_FillRect(scene.sine_canvas, nullptr, 0x0009);   // last frame's leftovers
    step_sine_scroller();
    EXPECT_EQ(top_row(big_cell_width), wave_baseline);
    // The phase at x is x - 25 on the first frame, so x 182 has phase 157 near the crest and x 496
    // has phase 471 near the trough.
    EXPECT_EQ(top_row(182), wave_baseline + 109);
    EXPECT_EQ(top_row(496), wave_baseline - 109);
    for (int x = 0; x < big_cell_width; ++x)
        EXPECT_EQ(top_row(x), -1) << "cell -1 is empty while text_pos is 0, x " << x;
    for (int x : {25, 182, 496}) {
        const int top = top_row(x);
        // copper_frame is 0 in this frame, so the copper row is the canvas row modulo 50.
        EXPECT_EQ(pixel_at(scene.sine_canvas, x, top), copper_colour(top % copper_height));
        EXPECT_EQ(pixel_at(screen, x, top), copper_colour(top % copper_height)) << "the canvas reached the screen";
        EXPECT_EQ(pixel_at(screen, x, top - 1), screen_colour) << "and only its painted pixels";
    }
    // SDL refuses to blit a locked surface, so a lock left behind would break the next frame.
    EXPECT_FALSE(scene.sine_canvas->locked || scene.big_font->locked || scene.copper_texture->locked);
}

TEST_P(SineScroller, ColumnCopyKeepsToBothSurfaces)
{
    struct CopyCase {
        Sint16 sx, dx, dy;
        int first, last;   // glyph rows that land on the canvas; first > last: none
    };
    // The range follows from dy: at -5, glyph row 5 lands on canvas row 0, and at 470, row 9 lands
    // on 479, the last one. sx counts font columns, so 825 is 33 * 25, the first column of glyph
    // 33.
    const CopyCase cases[] = {
        {825, 100, 200, 0, 31},   // glyph 33 (A), column 0
        {825, 100, -5, 5, 31},    // top rows above the canvas
        {825, 100, 470, 0, 9},    // bottom rows below it
        {825, 100, -32, 1, 0},  {825, 100, 480, 1, 0}, {825, 639, 0, 0, 31},  {825, -1, 0, 1, 0},
        {825, 640, 0, 1, 0},    {-1, 100, 0, 1, 0},    {1699, 100, 0, 0, 31},   // the font's last column
        {1700, 100, 0, 1, 0},
    };
    // A counter other than 0 shows that both it and the row enter the colour: canvas row 200 takes
    // copper row (7 + 200) % 50 = 7.
    sine_scroll().copper_frame = 7;
    for (const CopyCase& c : cases) {
        SDL_FillRect(scene.sine_canvas, nullptr, key_colour);
        SDL_LockSurface(scene.sine_canvas);
        SDL_LockSurface(scene.big_font);
        // The copper texture is not an argument of copy_glyph_column, but its colours end up on
        // the canvas, so it is locked with the other two.
        SDL_LockSurface(scene.copper_texture);
        copy_glyph_column(scene.big_font, c.sx, scene.sine_canvas, c.dx, c.dy);
        SDL_UnlockSurface(scene.copper_texture);
        SDL_UnlockSurface(scene.big_font);
        SDL_UnlockSurface(scene.sine_canvas);
        int expected = 0;
        // With first greater than last the loop does not run, expected stays 0, and the count
        // below requires an empty canvas.
        for (int j = c.first; j <= c.last; ++j) {
            if (!font_opaque(c.sx / big_cell_width, c.sx % big_cell_width, j))
                continue;
            ++expected;
            const int r = c.dy + j;
            EXPECT_EQ(pixel_at(scene.sine_canvas, c.dx, r), copper_colour((7 + r) % copper_height))
                << "sx " << c.sx << " dx " << c.dx << " dy " << c.dy << " row " << j;
        }
        // The loop looks only at pixels that should be there; the total catches strays elsewhere.
        // Glyph 33, column 0 has 1 + 2 + 0 + 19 = 22 opaque rows.
        EXPECT_EQ(painted_count(), expected) << "sx " << c.sx << " dx " << c.dx << " dy " << c.dy;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SineScroller, ::testing::Values(16, 32));

struct WaveState {
    const char* name;
    std::int32_t phase_base, pixel_offset, tan_wave;
    double period;
};

static void PrintTo(const WaveState& w, std::ostream* out) { *out << w.name; }

class SineWave : public SineFixture, public ::testing::TestWithParam<std::tuple<int, WaveState>> {
protected:
    void SetUp() override { start(std::get<0>(GetParam())); }
    void TearDown() override { stop(); }
};

// The column at canvas x has phase phase_base + pixel_offset + x - big_cell_width, its top on that phase's row.
TEST_P(SineWave, EveryColumnTopsAtTheRowOfItsPhase)
{
    const WaveState& w = std::get<1>(GetParam());
    set_text(std::string(30, 'A'));
    sine_scroll().phase_base = w.phase_base;
    sine_scroll().pixel_offset = w.pixel_offset;
    controls.tan_wave = w.tan_wave;
    controls.wave_period = w.period;
    step_sine_scroller();
    int on_canvas = 0, off_canvas = 0;
    // Cell -1 covers the first 25 - pixel_offset columns: 12 of them at offset 13, so the checks
    // start at x 12.
    for (int x = std::max(0, big_cell_width - w.pixel_offset); x < screen_width; ++x) {   // cell -1 is empty
        // The counter reads unsigned: past its signed wrap the wave runs on unbroken.
        const std::int64_t phase = std::int64_t(std::uint32_t(w.phase_base)) + w.pixel_offset + x - big_cell_width;
        // wave_row serves as the reference here because WaveRow checks it against fixed numbers;
        // this test is about which phase each column gets.
        const int row = wave_row(phase, controls);
        if (w.period == 0.0) {
            EXPECT_EQ(row, wave_baseline);
        }
        // Rows -31 to -1 fall in neither branch: such a glyph is partly cut off by the upper edge,
        // so top_row cannot tell where its top lies.
        if (row >= 0 && row < screen_height) {
            EXPECT_EQ(top_row(x), row) << "x " << x;
            ++on_canvas;
        } else if (row <= -big_cell_height || row >= screen_height) {
            EXPECT_EQ(top_row(x), -1) << "x " << x << " lies off the canvas";
            ++off_canvas;
        }
    }
    // Without a minimum the test could pass with hardly a column compared.
    EXPECT_GT(on_canvas, 300);
    if (w.tan_wave) {
        // In this state phase_base is 300, and 300 + 353 - 25 = 628.
        EXPECT_EQ(top_row(353), -1) << "phase 628 lies on row 7222";
        EXPECT_GT(off_canvas, 0);
    }
}

// In phases_past_int32 the columns start at x 18 with phase 2147483646 and pass 2^31 at x 20, so
// the crossing lies inside one frame. The last state's counter reads as 2147483688 when taken as
// unsigned.
INSTANTIATE_TEST_SUITE_P(
    States, SineWave,
    ::testing::Combine(::testing::Values(16, 32),
                       ::testing::Values(WaveState{"first_frame", 0, 0, 0, 100.0},
                                         WaveState{"moved_on", 40, 13, 0, 100.0},
                                         WaveState{"tangent_near_its_pole", 300, 0, 1, 100.0},
                                         WaveState{"period_zero_is_flat", 77, 5, 0, 0.0},
                                         WaveState{"phases_past_int32", int32_max - 1, 7, 0, 100.0},
                                         WaveState{"counter_past_its_signed_wrap",
                                                   std::numeric_limits<std::int32_t>::min() + 40, 3, 0, 100.0})));

// ---- cells and the text, on a flat wave (amplitude 0: every glyph top on wave_baseline)

static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";   // 30 distinct bytes

class SineCells : public SineScroller {
protected:
    void SetUp() override
    {
        // The base goes first: start puts the controls back to their defaults and would undo the
        // flat amplitude.
        SineScroller::SetUp();
        controls.wave_amplitude = 0.0;
        set_text(alphabet);
    }
    void place(std::int32_t text_pos, std::int32_t pixel_offset, std::int32_t phase_base)
    {
        sine_scroll().text_pos = text_pos;
        sine_scroll().pixel_offset = pixel_offset;
        sine_scroll().phase_base = phase_base;
    }
};

TEST_P(SineCells, CellMinusOneShowsTheByteBeforeCellZero)
{
    struct CellCase {
        std::int32_t text_pos, phase_base;
        ShownColumn at_x0;   // cell -1, column 10 (pixel_offset 10)
    };
    // At pixel_offset 10 the phase at x is phase_base + x - 15. With phase_base 0, x 0 to 14 have
    // phases -15 to -1 and stay empty, though there is a byte to show; with 100 they start at 85
    // and are drawn.
    for (const CellCase& c :
         {CellCase{0, 100, nothing},                                             // no byte before the text
          CellCase{1, 100, glyph_column('A', 10)}, CellCase{1, 0, nothing}}) {   // its phases are still negative
        SDL_FillRect(scene.sine_canvas, nullptr, key_colour);
        place(c.text_pos, 10, c.phase_base);
        step_sine_scroller();
        EXPECT_EQ(column_at(0), c.at_x0) << "text_pos " << c.text_pos << " phase_base " << c.phase_base;
        EXPECT_EQ(column_at(14), c.at_x0.glyph < 0 ? nothing : glyph_column('A', 24));
        EXPECT_EQ(column_at(15), glyph_column(alphabet[c.text_pos], 0)) << "cell 0 starts at 25 - pixel_offset";
        // Cell 0 starts at x 15, and 639 - 15 = 624 = 24 * 25 + 24, so the last canvas column is
        // column 24 of cell 24.
        EXPECT_EQ(column_at(639), glyph_column(alphabet[c.text_pos + 24], 24));
    }
}

TEST_P(SineCells, TextRestartsWhenAnIndexReachesItsLength)
{
    place(5, 20, 100);   // cell 25 would show byte 30, one past the end
    step_sine_scroller();
    EXPECT_EQ(column_at(605), glyph_column('3', 0)) << "cell 24: the last byte";
    // The restart sets text_pos to 0 in the middle of the frame, but the cell number is still
    // added: the index is 0 + 25, which gives 'Z' and not 'A'.
    EXPECT_EQ(column_at(630), glyph_column('Z', 0)) << "cell 25: byte 25 of the restarted text";
    EXPECT_EQ(column_at(639), glyph_column('Z', 9));
    EXPECT_EQ(sine_scroll().text_pos, 0);
    step_sine_scroller();   // pixel_offset 22
    // The offset has gone from 20 to 22, so cell -1 covers x 0 to 2. With text_pos back at 0 it
    // has no byte to show.
    EXPECT_EQ(column_at(2), nothing) << "cell -1 is empty again";
    EXPECT_EQ(column_at(3), glyph_column('A', 0));
}

struct AdvanceCase {
    std::int32_t scroll_speed, pixel_offset, phase_base;
    std::int32_t pixel_offset_after, text_pos_step, phase_base_after;
};

TEST_P(SineCells, AdvanceCarriesOneCellAtMost)
{
    // A carry takes 25 off pixel_offset and adds 25 to phase_base, so their sum, and with it the
    // wave, does not jump. From offset 23 at speed 2: 25 becomes 0, text_pos goes up by one, and
    // the phase is 1000 + 2 + 25 = 1027. The 2 is added whatever the scroll speed.
    const AdvanceCase cases[] = {
        {2, 0, 1000, 2, 0, 1002},
        {0, 5, 1000, 5, 0, 1002},   // the wave runs on through standing letters
        {15, 9, 1000, 24, 0, 1002},
        {2, 23, 1000, 0, 1, 1027},
        {15, 24, 1000, 14, 1, 1027},              // 39 wraps once
        {2, 0, int32_max - 1, 2, 0, int32_min},   // the phase wraps instead of overflowing
        {15, 24, int32_max - 1, 14, 1, int32_min + 25},
        {2, 0, -2, 2, 0, 0},
    };
    for (const AdvanceCase& c : cases) {
        // From text_pos 3 the furthest cell asks for byte 3 + 25 = 28 of 30, so no restart
        // disturbs the position being checked.
        place(3, c.pixel_offset, c.phase_base);
        controls.scroll_speed = c.scroll_speed;
        step_sine_scroller();
        EXPECT_EQ(sine_scroll().pixel_offset, c.pixel_offset_after) << c.scroll_speed << " from " << c.pixel_offset;
        EXPECT_EQ(sine_scroll().text_pos, 3 + c.text_pos_step) << c.scroll_speed << " from " << c.pixel_offset;
        EXPECT_EQ(sine_scroll().phase_base, c.phase_base_after) << "from " << c.phase_base;
    }
}

TEST_P(SineCells, CopperBandsMoveUpOneRowPerFrame)
{
    controls.scroll_speed = 0;
    for (const std::int32_t start : {0, 37, int32_max - 1, int32_min, -2, -1}) {
        place(0, 0, 100);
        sine_scroll().copper_frame = start;
        // The counter is read as unsigned before the modulo: -2 is 4294967294, which leaves 44,
        // where a signed remainder would be negative.
        const std::uint32_t base = std::uint32_t(start) % copper_height;
        for (std::uint32_t frame = 0; frame < 4; ++frame) {
            step_sine_scroller();
            ASSERT_TRUE(painted(100, wave_baseline));
            // The counter has to come back reduced to 0..49. Left to run on from -1 it would reach
            // 0 and the bands would jump from row 45 to row 0 instead of 46.
            EXPECT_LT(std::uint32_t(sine_scroll().copper_frame), std::uint32_t(copper_height));
            for (int y = wave_baseline; y < wave_baseline + big_cell_height; ++y) {
                if (painted(100, y)) {
                    ASSERT_EQ(pixel_at(scene.sine_canvas, 100, y), copper_colour((base + frame + y) % copper_height))
                        << "start " << start << " frame " << frame << " row " << y;
                }
            }
        }
    }
}

TEST_P(SineCells, ShortFontIsReadOnlyDownToItsLastRow)
{
    // A font of 20 rows whose memory goes on with opaque rows: reading past row 19 would paint them.
    const int width = font_cells * big_cell_width;
    const int depth = display_format.depth, pitch = width * display_format.bytes_per_pixel;
    // Both surfaces below share this buffer, which has the full 32 rows. SDL does not take
    // ownership of pixels passed to it, so freeing a surface leaves the vector alone.
    std::vector<std::uint8_t> memory(std::size_t(pitch) * big_cell_height);
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceFrom(memory.data(), width, big_cell_height, depth, pitch, display_format.r_mask,
                                 display_format.g_mask, display_format.b_mask, 0);
    SDL_FillRect(whole, nullptr, font_ink);
    paint_font(whole, 20);
    // The same pixels declared 20 rows high. No colour key is set on this surface, yet the test
    // expects glyph 'A' to decode, so the column copy cannot depend on SDL's key.
    SDL_Surface* short_font = SDL_CreateRGBSurfaceFrom(memory.data(), width, 20, depth, pitch, display_format.r_mask,
                                                       display_format.g_mask, display_format.b_mask, 0);
    SDL_FreeSurface(scene.big_font);
    scene.big_font = short_font;
    step_sine_scroller();
    EXPECT_EQ(column_at(big_cell_width), glyph_column('A', 0));
    EXPECT_TRUE(painted(big_cell_width, wave_baseline + 19));
    for (int y = wave_baseline + 20; y < wave_baseline + big_cell_height; ++y)
        EXPECT_FALSE(painted(big_cell_width, y)) << "row " << y;
    SDL_FreeSurface(whole);
}

// SineCells needs an instantiation of its own. It derives from the class SineScroller but does not
// run that suite's tests again.
INSTANTIATE_TEST_SUITE_P(Depths, SineCells, ::testing::Values(16, 32));

struct SineTextCase {
    const char* name;
    std::string bytes;
    bool null_text;        // the pointer is null, whatever the length says
    std::int32_t length;   // -1: the byte count
    const char* cells;     // cells 0..24 as their upper-case bytes; '|' empty
};

static void PrintTo(const SineTextCase& c, std::ostream* out) { *out << c.name; }

class SineText : public SineFixture, public ::testing::TestWithParam<std::tuple<int, SineTextCase>> {
protected:
    void SetUp() override { start(std::get<0>(GetParam())); }
    void TearDown() override { stop(); }
};

TEST_P(SineText, CellsOfTheFrame)
{
    const SineTextCase& c = std::get<1>(GetParam());
    controls.wave_amplitude = 0.0;
    controls.scroll_speed = 0;   // every frame the same cells
    set_text(c.bytes);
    if (c.null_text)
        scene.sine_text = nullptr;
    if (c.length >= 0)
        scene.sine_text_length = c.length;
    sine_scroll().phase_base = 100;
    // The second frame shows that a restart leaves the picture unchanged. With "AB", cell 2
    // reaches the end and sets text_pos to 0, but index 2 is still past the end, so cells 2 to 24
    // stay empty.
    for (int frame = 0; frame < 2; ++frame) {
        step_sine_scroller();
        std::string cells;
        for (int d = 0; d < 25; ++d) {
            const ShownColumn shown = column_at(big_cell_width * (d + 1));
            // Adding 32 turns a glyph number back into its byte: 33 becomes 65, 'A'. The mark '|'
            // would be glyph 92, beyond the font's 68 cells, so it cannot be mistaken for a drawn
            // one.
            cells += shown.glyph < 0 ? '|' : char(shown.glyph + 32);
        }
        EXPECT_EQ(cells, c.cells) << "frame " << frame;
    }
    // The loop samples one column per cell; where all cells should be empty, the whole canvas is
    // counted as well.
    if (std::string(c.cells).find_first_not_of('|') == std::string::npos) {
        EXPECT_EQ(painted_count(), 0);
    }
}

// In the third text the '~' would be glyph 126 - 32 = 94, past the last cell, 67. It still takes
// up a place, as the control bytes do, so 'B' stands in cell 6.
INSTANTIATE_TEST_SUITE_P(
    Texts, SineText,
    ::testing::Combine(
        ::testing::Values(16, 32),
        ::testing::Values(SineTextCase{"short_text_restarts_every_frame", "AB", false, -1, "AB|||||||||||||||||||||||"},
                          SineTextCase{"lower_case_uses_upper_cells", "ab", false, -1, "AB|||||||||||||||||||||||"},
                          SineTextCase{"controls_and_cells_beyond_the_font", "A\r\n\x01\xA0~B", false, -1,
                                       "A|||||B||||||||||||||||||"},
                          SineTextCase{"empty", "", false, -1, "|||||||||||||||||||||||||"},
                          SineTextCase{"zero_length_is_not_read", "ABC", false, 0, "|||||||||||||||||||||||||"},
                          SineTextCase{"null_text_is_not_read", "", true, 30, "|||||||||||||||||||||||||"})));
