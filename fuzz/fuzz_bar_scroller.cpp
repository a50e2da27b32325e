// fuzz_bar_scroller.cpp -- the bar scroller on an arbitrary text, from any state it can be in.
//
// Input: depth, bar height, strip, pixel count, text position, frames, a flag for an absent text;
// the rest is the text.
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/display.h"
#include "effects/bar_scroller.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/pixels.h"

constexpr int strip_width = bar_strip_width;
constexpr int font_cells = 63;
constexpr std::uint32_t screen_colour = 0x0055;

static void make_scene(int height)
{
    scene = {};
    scene.clean_bar = make_surface(strip_width, height, 0x0202);
    scene.bar_strips[0] = make_surface(strip_width, height, 0x0202);
    scene.bar_strips[1] = make_surface(strip_width, height, 0x0202);
    scene.mini_font = make_gapped_font(font_cells, mini_cell_width, mini_cell_height, 0x0101);
    screen = make_surface(screen_width, screen_height, screen_colour);
    if (!scene.clean_bar || !scene.bar_strips[0] || !scene.bar_strips[1] || !scene.mini_font || !screen)
        fuzz_fail("cannot make the scene's surfaces");
}

// The documented ranges of the state, and the screen above the bar left alone.
static void check_after_frame(std::int32_t length)
{
    const BarScroll& s = bar_scroll();
    if (s.current_strip != 0 && s.current_strip != 1)
        fuzz_fail("current_strip left 0..1");
    if (s.pixel_count < 0 || s.pixel_count >= mini_cell_width)
        fuzz_fail("pixel_count left the cell");
    if (s.text_pos < 0 || (length > 0 ? s.text_pos >= length : s.text_pos != 0))
        fuzz_fail("text_pos outside the text");
    SDL_LockSurface(screen);
    for (int x = 0; x < screen_width; ++x)
        if (pixel_at(screen, x, bar_screen_y - 1) != screen_colour)
            fuzz_fail("the bar drew above its row");
    SDL_UnlockSurface(screen);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    use_display_format(take_depth(in));
    make_scene(take_range(in, 1, 64));
    BarScroll& s = bar_scroll();
    s.current_strip = take_u8(in) % 2;
    s.pixel_count = take_range(in, 0, mini_cell_width - 1);
    const std::uint16_t start = take_u16(in);
    const int frames = take_range(in, 1, 64);
    const bool absent = take_u8(in) % 8 == 0;
    const std::uint8_t* text;
    const std::size_t length = take_bytes(in, bytes_left(in), &text);
    // Absent as the scene leaves it: null with length 0. Present, the bytes end where the input
    // does, so a read past the text is an overrun the sanitizer sees.
    scene.bar_text = absent ? nullptr : text;
    const std::int32_t readable = absent ? 0 : std::int32_t(length);
    scene.bar_text_length = readable;
    s.text_pos = readable > 0 ? std::int32_t(start % readable) : 0;
    for (int f = 0; f < frames; ++f) {
        step_bar_scroller();
        check_after_frame(readable);
    }
    free_test_scene();
    return 0;
}
