// sine_scroller.cpp -- the big text column by column on a wave, painted with the copper bitmap's rows.
#include "effects/sine_scroller.h"
#include "assets/scene.h"
#include "effects/glyph_map.h"
#include "shell/controls.h"
#include "shell/display.h"
#include <algorithm>
#include <cmath>

constexpr int wave_baseline = 160;     // canvas row of the wave's zero
constexpr double tan_factor = 0.0025;  // the tangent term ignores wave_period
constexpr int cell_loop_end = 640;     // cell starts stop here: 27 cells of 25 columns

static SineScroll sine_state;

SineScroll& sine_scroll() { return sine_state; }

// Unsigned arithmetic wraps where signed arithmetic would be undefined; this brings it back.
static std::int32_t to_int32(std::uint32_t u)
{
    return u < 0x80000000u ? std::int32_t(u) : -std::int32_t(~u) - 1;
}

// Truncation toward zero; NaN and values beyond the 64-bit range count as 0.
static std::int64_t truncated(double v)
{
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (!(v >= -limit && v < limit))
        return 0;
    return static_cast<std::int64_t>(v);
}

Sint16 wave_row(std::int64_t phase, const Controls& c)
{
    const double p = static_cast<double>(phase);
    const std::int64_t s = truncated(c.wave_amplitude * std::sin(p / c.wave_period));
    const std::int64_t t = c.tan_wave ? truncated(c.wave_amplitude * std::tan(p * tan_factor)) : 0;
    // Near a pole the sum may leave 64 bits; only its low 16 bits matter.
    const std::uint64_t row = std::uint64_t(s) + std::uint64_t(t) + wave_baseline;
    const int low = int(row & 0xFFFFu);
    return Sint16(low < 0x8000 ? low : low - 0x10000);
}

// One column for one pixel width, chosen once per call; the bounds are already checked.
template <typename Pixel>
static void copy_column(const SDL_Surface* font, int sx, SDL_Surface* canvas, int dx, int dy)
{
    const SDL_Surface* copper = scene.copper_texture;
    const int rows = std::min<int>(scene.big_glyph_height, font->h);
    const int first = std::max(0, -dy);
    const int end = std::min(rows, canvas->h - dy);
    if (first >= end)
        return;
    const int bpp = display_format.bytes_per_pixel;
    const auto* font_column = static_cast<const std::uint8_t*>(font->pixels) + sx * bpp;
    auto* canvas_column = static_cast<std::uint8_t*>(canvas->pixels) + dx * bpp;
    const auto* copper_rows = static_cast<const std::uint8_t*>(copper->pixels);
    const Pixel key = Pixel(key_colour);
    const std::uint32_t copper_height = std::uint32_t(copper->h);
    // Unsigned and in 64 bits: never negative, never wrapping, whatever the counter holds.
    std::uint32_t copper_row =
        std::uint32_t((std::uint64_t(std::uint32_t(sine_state.copper_frame)) + std::uint32_t(dy + first)) %
                      copper_height);
    for (int j = first; j < end; ++j) {
        const Pixel glyph = *reinterpret_cast<const Pixel*>(font_column + j * font->pitch);
        if (glyph != key) {
            const Pixel colour = *reinterpret_cast<const Pixel*>(copper_rows + copper_row * copper->pitch);
            *reinterpret_cast<Pixel*>(canvas_column + (dy + j) * canvas->pitch) = colour;
        }
        if (++copper_row == copper_height)
            copper_row = 0;
    }
}

void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy)
{
    if (dx < 0 || sx < 0 || dx >= canvas->w || sx >= font->w)
        return;
    const SDL_Surface* copper = scene.copper_texture;
    if (!copper || copper->h <= 0)
        return;
    if (display_format.depth <= 16)
        copy_column<std::uint16_t>(font, sx, canvas, dx, dy);
    else
        copy_column<std::uint32_t>(font, sx, canvas, dx, dy);
}

// Cell d shows byte text_pos + d; the text restarts, for this cell and all later ones, as soon as
// an index reaches its end. An absent text is never read.
static void draw_cells(SDL_Surface* font, SDL_Surface* canvas, int cell_width)
{
    SineScroll& s = sine_state;
    const std::int32_t length = scene.sine_text ? scene.sine_text_length : 0;
    for (int c = -cell_width, d = -1; c < cell_loop_end; c += cell_width, ++d) {
        std::int64_t i = std::int64_t(s.text_pos) + d;
        if (i >= length) {
            s.text_pos = 0;
            i = d;
        }
        if (i < 0 || i >= length)
            continue;
        const int g = glyph_index(scene.sine_text[i]);
        if (g < 0)
            continue;   // every column of it would lie left of the font
        for (int k = 0; k < cell_width; ++k) {
            // Read unsigned, the counter runs on past INT32_MAX without a break in the wave.
            const std::int64_t phase = std::int64_t(std::uint32_t(s.phase_base)) + c + k;
            if (phase < 0)
                continue;   // the first frames, before the wave reaches cell -1
            const int x = c + k + cell_width - s.pixel_offset;
            copy_glyph_column(font, Sint16(g * cell_width + k), canvas, Sint16(x), wave_row(phase, controls));
        }
    }
}

// The wave runs 2 phase units per frame ahead of the text; a carry moves one cell of offset into the
// phase, so a column's phase follows its canvas x.
static void advance(SineScroll& s, int cell_width, std::uint32_t copper_height)
{
    std::uint32_t phase = std::uint32_t(s.phase_base) + 2;
    s.pixel_offset += controls.scroll_speed;
    if (s.pixel_offset >= cell_width) {   // scroll_speed < cell_width: one carry is enough
        s.pixel_offset -= cell_width;
        s.text_pos += 1;
        phase += std::uint32_t(cell_width);
    }
    s.phase_base = to_int32(phase);
    // Kept reduced: a plain counter would jump bands at its 2^32 wrap, as 2^32 is rarely a multiple
    // of the copper height.
    const std::uint32_t frame = std::uint32_t(s.copper_frame) % copper_height;
    s.copper_frame = std::int32_t(frame + 1 == copper_height ? 0 : frame + 1);
}

void step_sine_scroller()
{
    SDL_Surface* canvas = scene.sine_canvas;
    SDL_Surface* font = scene.big_font;
    SDL_Surface* copper = scene.copper_texture;
    const int cell_width = scene.big_glyph_width;
    if (!canvas || !font || !copper || copper->h <= 0 || cell_width <= 0)
        return;   // the scene was not made
    SDL_FillRect(canvas, nullptr, key_colour);
    const bool canvas_locked = SDL_LockSurface(canvas) == 0;
    const bool font_locked = SDL_LockSurface(font) == 0;
    const bool copper_locked = SDL_LockSurface(copper) == 0;
    if (canvas_locked && font_locked && copper_locked)
        draw_cells(font, canvas, cell_width);
    if (copper_locked)
        SDL_UnlockSurface(copper);
    if (font_locked)
        SDL_UnlockSurface(font);
    if (canvas_locked)
        SDL_UnlockSurface(canvas);   // SDL refuses to blit a locked surface
    advance(sine_state, cell_width, std::uint32_t(copper->h));
    SDL_UpperBlit(canvas, nullptr, screen, nullptr);
}
