// fuzz_sine_scroller.cpp -- the copper sine scroller on an arbitrary text with arbitrary controls.
//
// Input: depth, copper height, scroll speed, amplitude and period (raw doubles: NaN, infinities and
// huge values included), tangent flag, phase and copper counters (any 32-bit value, as after a long
// run), pixel offset, text position, frames, a flag for an absent text; the rest is the text.
// Only scroll_speed keeps to its 0..fastest_scroll: the scroller relies on it being below a cell's width.
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "effects/sine_scroller.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/pixels.h"

constexpr int glyph_width = big_cell_width;
constexpr int glyph_height = big_cell_height;
constexpr int font_cells = 68;

static SDL_Surface* make_copper(int height)
{
    SDL_Surface* copper = make_surface(1, height);
    SDL_LockSurface(copper);
    for (int y = 0; y < height; ++y)
        set_pixel(copper, 0, y, 0x0200 + std::uint32_t(y));
    SDL_UnlockSurface(copper);
    return copper;
}

static void make_scene(int copper_height)
{
    scene = {};
    scene.big_font = make_gapped_font(font_cells, glyph_width, glyph_height, 0x0101);   // most columns paint
    scene.big_glyph_width = glyph_width;
    scene.big_glyph_height = glyph_height;
    scene.copper_texture = make_copper(copper_height);
    scene.sine_canvas = make_surface(screen_width, screen_height, key_colour);
    screen = make_surface(screen_width, screen_height, 0x0007);
    if (!scene.big_font || !scene.copper_texture || !scene.sine_canvas || !screen)
        fuzz_fail("cannot make the scene's surfaces");
    SDL_SetColorKey(scene.sine_canvas, SDL_SRCCOLORKEY, key_colour);
}

static void take_controls(FuzzInput& in)
{
    controls = Controls{};
    controls.scroll_speed = take_range(in, 0, fastest_scroll);
    controls.wave_amplitude = take_double(in);
    controls.wave_period = take_double(in);
    controls.tan_wave = take_i32(in);
}

static void take_state(FuzzInput& in)
{
    SineScroll& s = sine_scroll();
    s.phase_base = take_i32(in);
    s.copper_frame = take_i32(in);
    s.pixel_offset = take_range(in, 0, glyph_width - 1);
    s.text_pos = 0;   // set once the text's length is known
}

// The documented ranges the state keeps after every frame.
static void check_after_frame(std::int32_t length, int copper_height)
{
    const SineScroll& s = sine_scroll();
    if (s.pixel_offset < 0 || s.pixel_offset >= glyph_width)
        fuzz_fail("pixel_offset left the cell");
    // One past the end at most (one for an empty text): the next frame's first cell restarts it.
    if (s.text_pos < 0 || s.text_pos > (length > 0 ? length : 1))
        fuzz_fail("text_pos outside the text");
    if (s.copper_frame < 0 || s.copper_frame >= copper_height)
        fuzz_fail("copper_frame not below the copper height");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    use_display_format(take_depth(in));
    const int copper_height = take_range(in, 1, 256);
    make_scene(copper_height);
    take_controls(in);
    take_state(in);
    const std::uint16_t start = take_u16(in);
    const int frames = take_range(in, 1, 4);
    const bool absent = take_u8(in) % 8 == 0;
    const std::uint8_t* text;
    const std::size_t length = take_bytes(in, bytes_left(in), &text);
    // As in the bar fuzzer: null with length 0, or bytes that end where the input does.
    scene.sine_text = absent ? nullptr : text;
    const std::int32_t readable = absent ? 0 : std::int32_t(length);
    scene.sine_text_length = readable;
    sine_scroll().text_pos = readable > 0 ? std::int32_t(start % (readable + 1)) : 0;
    for (int f = 0; f < frames; ++f) {
        step_sine_scroller();
        check_after_frame(readable, copper_height);
    }
    free_test_scene();
    return 0;
}
