// The copy of the star layer back under what the frame before drew: only the noted parts while the
// record holds for the same two surfaces, the whole layer whenever it may not.
#include "shell/display.h"
#include "shell/drawn_over.h"
#include "shell/surface_copy.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <ostream>
#include <tuple>

// Checks copy_layer_under_drawing, which restores a target from the star layer after a frame has
// drawn on it. The tests copy once, let draw_and_note draw and record what it covered, copy again
// and count the pixels that still differ. One pixel is drawn without being noted: it survives a
// copy of the noted parts and disappears in a whole copy, so a count of 1 or 0 tells which took
// place. The record outlasts a single call, so tests clear it with forget_drawn_over(nullptr)
// before and after.
static void fill_pattern(SDL_Surface* s, std::uint32_t seed)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // A linear congruential step that wraps at 32 bits; the same seed gives the same
            // picture. The low bits of such a sequence repeat quickly, hence the shift by 8 below.
            seed = seed * 1664525u + 1013904223u;
            set_pixel(s, x, y, (seed >> 8) & (display_format.bytes_per_pixel == 2 ? 0xFFFFu : 0xFFFFFFu));
        }
    SDL_UnlockSurface(s);
}

static std::uint32_t pixel_of(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    const std::uint32_t p = pixel_at(s, x, y);
    SDL_UnlockSurface(s);
    return p;
}

// Locks for this one write only, so the target is unlocked again when a copy follows; SDL does not
// blit a locked surface.
static void put_pixel(SDL_Surface* s, int x, int y, std::uint32_t value)
{
    SDL_LockSurface(s);
    set_pixel(s, x, y, value);
    SDL_UnlockSurface(s);
}

// The pixels of target that differ from layer.
static int differing(SDL_Surface* layer, SDL_Surface* target)
{
    int n = 0;
    SDL_LockSurface(layer);
    SDL_LockSurface(target);
    // Walks the layer's size, so the target must be at least as large.
    for (int y = 0; y < layer->h; ++y)
        for (int x = 0; x < layer->w; ++x)
            n += pixel_at(layer, x, y) != pixel_at(target, x, y);
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(layer);
    return n;
}

// Fits in 16 bits, so it reads back unchanged at each tested depth.
constexpr std::uint32_t ink = 0x1234;
constexpr int stray_x = 600, stray_y = 400;   // inside no note below

// A frame's drawing as the effects note it: a bar, a logo half off the top, columns of text.
static const ColumnSpan text_columns[] = {{10, 100, 140}, {11, 90, 131}, {300, 0, 479}, {639, 470, 479}};

static void draw_and_note(SDL_Surface* target)
{
    for (int x = 0; x < screen_width; ++x)
        for (int y = 438; y < 455; ++y)
            put_pixel(target, x, y, ink);
    note_drawn_over(target, 0, 438, screen_width, 17);
    for (int x = 100; x < 300; ++x)
        for (int y = 0; y < 20; ++y)
            put_pixel(target, x, y, ink);
    // The note starts 50 rows above the surface: rows -50 to 19, of which 0 to 19 exist and were
    // painted. Areas are noted by height, while a ColumnSpan includes its last row.
    note_drawn_over(target, 100, -50, 200, 70);
    for (const ColumnSpan& c : text_columns)
        for (int y = c.first_row; y <= c.last_row; ++y)
            put_pixel(target, c.x, y, ink);
    note_columns_drawn_over(target, text_columns, int(std::size(text_columns)));
    put_pixel(target, stray_x, stray_y, ink);   // drawn, not noted: kept by a copy of the noted parts only
}

class DrawnOver : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Comes first because fill_pattern masks its pixels by the current format.
        use_display_format(GetParam());
        fast_copies = true;
        forget_drawn_over(nullptr);
        layer = make_surface(screen_width, screen_height);
        target = make_surface(screen_width, screen_height);
        fill_pattern(layer, 5);
        fill_pattern(target, 9);
    }
    void TearDown() override
    {
        // Cleared before the surfaces are freed, so that no record of them outlives them.
        forget_drawn_over(nullptr);
        SDL_FreeSurface(layer);
        SDL_FreeSurface(target);
    }
    SDL_Surface* layer = nullptr;
    SDL_Surface* target = nullptr;
};

TEST_P(DrawnOver, TheFirstCopyIsWholeAndLaterOnesBringBackOnlyTheNotedParts)
{
    copy_layer_under_drawing(layer, target);
    // The target began with a different pattern, so no difference here means the whole layer was
    // copied.
    ASSERT_EQ(differing(layer, target), 0);
    for (int frame = 0; frame < 3; ++frame) {
        draw_and_note(target);
        copy_layer_under_drawing(layer, target);
        // The single difference is the stray pixel: everything noted came back and nothing else
        // was touched.
        EXPECT_EQ(differing(layer, target), 1) << "frame " << frame;
        EXPECT_EQ(pixel_of(target, stray_x, stray_y), ink);
        // Restored by hand, so the next frame starts from equal surfaces and its stray ink is its
        // own.
        put_pixel(target, stray_x, stray_y, pixel_of(layer, stray_x, stray_y));
    }
}

// Whatever may leave the target holding something the notes do not tell makes the next copy whole.
struct WholeAgain {
    const char* name;
    // A plain function pointer, which takes the lambdas below because they capture nothing.
    void (*after_drawing)(SDL_Surface* target);
};

static void PrintTo(const WholeAgain& w, std::ostream* out) { *out << w.name; }

class DrawnOverWhole : public ::testing::TestWithParam<std::tuple<int, WholeAgain>> {};

TEST_P(DrawnOverWhole, CopiesTheWholeLayer)
{
    use_display_format(std::get<0>(GetParam()));
    forget_drawn_over(nullptr);
    SDL_Surface* layer = make_surface(screen_width, screen_height);
    SDL_Surface* target = make_surface(screen_width, screen_height);
    fill_pattern(layer, 5);
    copy_layer_under_drawing(layer, target);
    draw_and_note(target);
    // Runs between the notes and the copy, when the record would otherwise allow a partial copy.
    std::get<1>(GetParam()).after_drawing(target);
    copy_layer_under_drawing(layer, target);
    EXPECT_EQ(differing(layer, target), 0);
    forget_drawn_over(nullptr);
    SDL_FreeSurface(layer);
    SDL_FreeSurface(target);
}

// Five causes at three depths. The last sets SDL_DOUBLEBUF by hand: after a real flip such a
// surface may hold an older frame, which the notes do not describe.
INSTANTIATE_TEST_SUITE_P(Causes, DrawnOverWhole, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    WholeAgain{"target_forgotten", [](SDL_Surface* t) { forget_drawn_over(t); }},
    WholeAgain{"every_record_forgotten", [](SDL_Surface*) { forget_drawn_over(nullptr); }},
    WholeAgain{"more_areas_than_the_record_holds", [](SDL_Surface* t) {
        // With the two areas from draw_and_note this makes 11. The count must stay above what the
        // record holds.
        for (int i = 0; i < 9; ++i)
            note_drawn_over(t, i, 0, 1, 1);
    }},
    WholeAgain{"more_columns_than_the_record_holds", [](SDL_Surface* t) {
        // The same one-pixel span each time: the number of spans noted fills the record, not the
        // area they cover. With the four text columns it comes to 2053.
        const ColumnSpan one = {0, 0, 0};
        for (int i = 0; i < 2049; ++i)
            note_columns_drawn_over(t, &one, 1);
    }},
    WholeAgain{"a_flip_that_swaps_buffers", [](SDL_Surface* t) { t->flags |= SDL_DOUBLEBUF; }})));

TEST_P(DrawnOver, AnotherLayerOrTargetIsCopiedWhole)
{
    SDL_Surface* other = make_surface(screen_width, screen_height);
    fill_pattern(other, 13);
    copy_layer_under_drawing(layer, target);
    draw_and_note(target);
    // The notes describe target over layer; bringing back those parts from other would leave the
    // first layer's pixels everywhere else.
    copy_layer_under_drawing(other, target);   // another layer
    EXPECT_EQ(differing(other, target), 0);
    draw_and_note(target);
    // A new pattern makes other differ from layer before it becomes the target, so leftovers would
    // show.
    fill_pattern(other, 17);
    copy_layer_under_drawing(layer, other);   // another target
    EXPECT_EQ(differing(layer, other), 0);
    SDL_FreeSurface(other);
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawnOver, ::testing::Values(15, 16, 32));
