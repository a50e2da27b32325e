// test_bar_scroller.cpp -- the bar scroller: glyphs entering every cell width (10 pixels), the
// text's line ends, the one-frame lag.
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/display.h"
#include "effects/bar_scroller.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <string>
#include <tuple>

// Checks the bar scroller pixel by pixel on surfaces whose colours encode their own coordinates.
// BarFixture fills the shared scene, screen and bar_scroll() state, set_text hands over the bytes,
// and the tests call step_bar_scroller and then read the newest strip or the screen. start must
// run before set_text, because it clears the scene, and stop must run before another start.
// BarScroller checks positions, lag and clipping; BarText checks which cells the text bytes turn
// into.
constexpr int strip_width = bar_strip_width;
constexpr int cells_in_font = 63;
constexpr int empty_cell = -1;
// Stands for pixels that are neither one whole glyph nor plain bar; kept apart from -1, which
// glyph_x also returns for a glyph it does not find.
constexpr int garbled_cell = -2;
constexpr std::uint32_t screen_colour = 0x0055;

// Every pixel tells where it came from: the bar by its row, the font by its (x, y).
static std::uint32_t bar_colour(int y) { return 0x0100 + std::uint32_t(y); }
// A font row spans 630 columns, less than the 1024 between rows, so no two font pixels share a
// colour. Column 330 of row 0 gives 0x2000 + 330 = 0x214A.
static std::uint32_t font_colour(int fx, int fy) { return 0x2000 + std::uint32_t(fy) * 1024 + std::uint32_t(fx); }
static bool transparent_font_column(int fx)
{
    return fx % mini_cell_width == mini_cell_width - 1;
}   // the gap after each glyph

// Has no gtest base of its own, so both fixtures below can join it with a TestWithParam of a
// different parameter type.
class BarFixture {
protected:
    // The depth comes first because key_colour follows the display format and the font is drawn
    // and keyed with it. The height must be stored before bar_surface() reads it.
    void start(int depth, int height)
    {
        use_display_format(depth);
        bar_scroll() = {};
        // Drops the surface pointers without freeing them, so a second start needs a stop before
        // it.
        scene = {};
        bar_height = height;
        scene.clean_bar = bar_surface();
        scene.bar_strips[0] = bar_surface();
        scene.bar_strips[1] = bar_surface();
        scene.mini_font = make_surface(cells_in_font * mini_cell_width, mini_cell_height);
        for (int fy = 0; fy < mini_cell_height; ++fy)
            for (int fx = 0; fx < cells_in_font * mini_cell_width; ++fx)
                set_pixel(scene.mini_font, fx, fy, transparent_font_column(fx) ? key_colour : font_colour(fx, fy));
        SDL_SetColorKey(scene.mini_font, SDL_SRCCOLORKEY, key_colour);
        screen = make_surface(screen_width, screen_height, screen_colour);
    }

    void stop() { free_test_scene(); }

    // The scene gets only a pointer, so the bytes are kept in the member text and stay valid until
    // the next call.
    void set_text(const std::string& bytes)
    {
        text = bytes;
        scene.bar_text = reinterpret_cast<const unsigned char*>(text.data());
        scene.bar_text_length = std::int32_t(text.size());
    }

    SDL_Surface* newest() const { return scene.bar_strips[bar_scroll().current_strip]; }

    // What a cell of glyph `cell` (or empty_cell) at some x holds in column col and strip row y.
    std::uint32_t cell_pixel(int cell, int col, int y, int top) const
    {
        // Glyph 33, column 2, row 5 and top 1 give fx 332 and fy 4. An empty cell gives a negative
        // fx, which the cell < 0 test stops before it is used.
        const int fx = cell * mini_cell_width + col, fy = y - top;
        if (cell < 0 || fy < 0 || fy >= mini_cell_height || transparent_font_column(fx))
            return bar_colour(y);
        return font_colour(fx, fy);
    }

    bool cell_matches(SDL_Surface* strip, int x, int cell, int top) const
    {
        for (int y = 0; y < bar_height; ++y)
            for (int col = 0; col < mini_cell_width; ++col)
                if (pixel_at(strip, x + col, y) != cell_pixel(cell, col, y, top))
                    return false;
        return true;
    }

    // The glyph of the whole 10-pixel cell at x of the 17-row bar (glyph top at row 1).
    int cell_at(SDL_Surface* strip, int x) const
    {
        const std::uint32_t corner = pixel_at(strip, x, 1);
        // A corner from the middle of a glyph also divides to a cell number, say 335 / 10 = 33, so
        // only the full comparison that follows proves the cell.
        const int cell = corner == bar_colour(1) ? empty_cell : int(corner - font_colour(0, 0)) / mini_cell_width;
        return cell_matches(strip, x, cell, 1) ? cell : garbled_cell;
    }

    // Where the first column of glyph `cell` stands in the newest strip, or -1.
    int glyph_x(int cell) const
    {
        // Searches past the screen's right edge, since a glyph can enter at x 640, just outside
        // the visible part.
        for (int x = 0; x + mini_cell_width <= strip_width; ++x)
            if (pixel_at(newest(), x, 1) == font_colour(cell * mini_cell_width, 0))
                return cell_matches(newest(), x, cell, 1) ? x : garbled_cell;
        return -1;
    }

    // Steps until n cells have entered and spells them: '|' empty, '?' not a clean cell.
    std::string entered_cells(int n)
    {
        std::string cells;
        while (int(cells.size()) < n) {
            const int before = bar_scroll().pixel_count;
            step_bar_scroller();
            const int r = bar_scroll().pixel_count;
            // At 3 pixels a step the counter wraps at most once per step, so no cell is missed: 9
            // becomes 2 and the cell is at 638, 7 becomes 0 and it is at 640.
            if (r < before) {   // the counter wrapped: a cell entered at screen_width - r
                const int cell = cell_at(newest(), screen_width - r);
                // Adding 32 turns cell 33 back into 'A'. Cell 0 becomes a space, and the test font
                // paints it, so a space stays distinct from an empty cell.
                cells += cell == empty_cell ? '|' : cell == garbled_cell ? '?' : char(cell + 32);
            }
        }
        return cells;
    }

    bool screen_bar_is_clean() const
    {
        for (int y = 0; y < bar_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (pixel_at(screen, x, bar_screen_y + y) != bar_colour(y))
                    return false;
        return true;
    }

    int bar_height = 0;
    std::string text;

private:
    // Each row has one colour, so sideways movement leaves the background unchanged while a row
    // drawn at the wrong height shows.
    SDL_Surface* bar_surface() const
    {
        SDL_Surface* s = make_surface(strip_width, bar_height);
        for (int y = 0; y < bar_height; ++y)
            for (int x = 0; x < strip_width; ++x)
                set_pixel(s, x, y, bar_colour(y));
        return s;
    }
};

class BarScroller : public BarFixture, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { start(GetParam(), 17); }
    void TearDown() override { stop(); }
};

constexpr int glyph_a = 33;   // cells of A, B, C, D follow

TEST_P(BarScroller, FirstGlyphEntersInStepFourAndShowsInFrameFive)
{
    set_text("ABCD");
    for (int step = 1; step <= 4; ++step) {
        step_bar_scroller();
        EXPECT_TRUE(screen_bar_is_clean()) << "step " << step;
        EXPECT_EQ(pixel_at(screen, 320, bar_screen_y - 1), screen_colour) << "the bar starts at bar_screen_y";
    }
    EXPECT_EQ(glyph_x(glyph_a), 638) << "drawn into the strip in step 4";
    // The fifth step puts the strip of step 4 on the screen, where just the glyph's first two
    // columns are visible.
    step_bar_scroller();
    for (int y = 0; y < bar_height; ++y) {
        EXPECT_EQ(pixel_at(screen, 637, bar_screen_y + y), bar_colour(y));
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(pixel_at(screen, 638 + col, bar_screen_y + y), cell_pixel(glyph_a, col, y, 1)) << col << "," << y;
    }
}

struct EntryRow {
    int step;
    int pixel_count;
    int x[4];   // where A, B, C, D stand in the newest strip, -1 before they enter
};

TEST_P(BarScroller, GlyphsEnterAtTheRightEndTenPixelsApart)
{
    // Letter k, counted from 0, stands at 650 + 10k - 3 * step once that is at most 640: D would
    // be at 641 in step 13, so still -1, and is at 638 in step 14. pixel_count is 3 * step modulo
    // 10.
    static const EntryRow rows[] = {
        {1, 3, {-1, -1, -1, -1}},     {2, 6, {-1, -1, -1, -1}},      {3, 9, {-1, -1, -1, -1}},
        {4, 2, {638, -1, -1, -1}},    {5, 5, {635, -1, -1, -1}},     {6, 8, {632, -1, -1, -1}},
        {7, 1, {629, 639, -1, -1}},   {8, 4, {626, 636, -1, -1}},    {9, 7, {623, 633, -1, -1}},
        {10, 0, {620, 630, 640, -1}}, {11, 3, {617, 627, 637, -1}},  {12, 6, {614, 624, 634, -1}},
        {13, 9, {611, 621, 631, -1}}, {14, 2, {608, 618, 628, 638}},
    };
    set_text("ABCDEFGHIJ");
    for (const EntryRow& row : rows) {
        step_bar_scroller();
        EXPECT_EQ(bar_scroll().pixel_count, row.pixel_count) << "step " << row.step;
        for (int letter = 0; letter < 4; ++letter)
            EXPECT_EQ(glyph_x(glyph_a + letter), row.x[letter]) << "step " << row.step << " letter " << letter;
    }
}

TEST_P(BarScroller, ScreenShowsTheStripOfTheStepBefore)
{
    set_text("ABCDEFGHIJ");
    for (int step = 0; step < 40; ++step) {
        // Taken before the step, which makes the other strip the newest.
        SDL_Surface* before = newest();
        step_bar_scroller();
        // The x step of 7 shares no factor with the 10-pixel cell, so every column of a cell is
        // sampled somewhere across the screen.
        for (int y = 0; y < bar_height; ++y)
            for (int x = 0; x < screen_width; x += 7)
                ASSERT_EQ(pixel_at(screen, x, bar_screen_y + y), pixel_at(before, x, y)) << "step " << step;
    }
}

TEST_P(BarScroller, GlyphTopIsCentredAndClipped)
{
    struct HeightCase {
        int height;
        int top;   // strip row of the glyph's first row
    };
    // A bar 13 rows high puts the glyph's top at -1, so its first row is cut and strip row 0 shows
    // font row 1.
    for (const HeightCase h : {HeightCase{17, 1}, HeightCase{14, 0}, HeightCase{13, -1}}) {
        stop();
        start(GetParam(), h.height);
        set_text("A");
        for (int step = 0; step < 4; ++step)
            step_bar_scroller();
        EXPECT_TRUE(cell_matches(newest(), 638, glyph_a, h.top)) << "height " << h.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BarScroller, ::testing::Values(16, 32));

struct TextCase {
    const char* name;
    std::string bytes;
    bool absent;           // a null text pointer, whatever the length says
    std::int32_t length;   // used when absent
    const char* cells;     // the first cells to enter: '|' empty
};

static void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class BarText : public BarFixture, public ::testing::TestWithParam<std::tuple<int, TextCase>> {
protected:
    void SetUp() override { start(std::get<0>(GetParam()), 17); }
    void TearDown() override { stop(); }
};

TEST_P(BarText, CellsInOrder)
{
    const TextCase& c = std::get<1>(GetParam());
    set_text(c.bytes);
    // Comes after set_text so that the null pointer replaces the one just stored.
    if (c.absent) {
        scene.bar_text = nullptr;
        scene.bar_text_length = c.length;
    }
    EXPECT_EQ(entered_cells(int(std::string(c.cells).size())), c.cells);
    if (c.absent || c.bytes.empty()) {
        EXPECT_EQ(bar_scroll().text_pos, 0);
    }
}

// Runs 11 texts at both depths. The literal with \x01 is split before B because the hex escape
// would take the B as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, BarText,
    ::testing::Combine(::testing::Values(16, 32),
                       ::testing::Values(TextCase{"plain", "ABC", false, 0, "ABCABC"},
                                         TextCase{"crlf_is_one_space", "AB\r\nC", false, 0, "AB CAB C"},
                                         TextCase{"lone_cr_is_skipped", "A\rB", false, 0, "ABAB"},
                                         TextCase{"lone_lf_is_a_space", "A\nB", false, 0, "A BA B"},
                                         TextCase{"trailing_cr_leaves_one_empty_cell", "AB\r", false, 0, "AB|AB|"},
                                         TextCase{"only_crs", "\r\r", false, 0, "|||"},
                                         TextCase{"lower_case_uses_upper_cells", "ab", false, 0, "ABAB"},
                                         TextCase{"no_cell_or_beyond_the_font",
                                                  "A\xA0~\x01"
                                                  "B",
                                                  false, 0, "A|||B"},
                                         TextCase{"empty", "", false, 0, "||||"},
                                         TextCase{"zero_length_is_not_read", "", true, 0, "||||"},
                                         TextCase{"null_text_is_not_read", "", true, 12, "||||"})));
