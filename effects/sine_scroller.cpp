// sine_scroller.cpp -- the big text column by column on a wave, painted with the copper bitmap's rows.
#include "effects/sine_scroller.h"
#include "assets/scene.h"
#include "effects/glyph_map.h"
#include "effects/sine_canvas.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/surface_copy.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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

// The copper row of canvas row 0 in this frame. Unsigned: never negative, whatever the counter holds.
static std::uint32_t copper_base(const SDL_Surface* copper)
{
    return std::uint32_t(sine_state.copper_frame) % std::uint32_t(copper->h);
}

template <typename Pixel>
static bool glyph_opaque(const std::uint8_t* column, int row, int pitch)
{
    return *reinterpret_cast<const Pixel*>(column + row * pitch) != Pixel(key_colour);
}

// One column for one pixel width, chosen once per call; the bounds are already checked. Only the
// rows from the first opaque glyph pixel to the last can change the canvas: false when there are
// none on the canvas, else rows holds them, so that the re-key and the copy to the screen skip the
// glyph's transparent margins (half its rows on average) and its blank columns.
template <typename Pixel>
static bool copy_column(const SDL_Surface* font, int sx, SDL_Surface* canvas, int dx, int dy,
                        std::uint32_t copper_row_0, ColumnSpan& rows)
{
    const SDL_Surface* copper = scene.copper_texture;
    // The pitches are held in locals: a store through a 16-bit pixel could alias SDL's Uint16
    // pitch fields, which would be read again after every write.
    const int bpp = display_format.bytes_per_pixel;
    const int font_pitch = font->pitch, canvas_pitch = canvas->pitch, copper_pitch = copper->pitch;
    const auto* column = static_cast<const std::uint8_t*>(font->pixels) + sx * bpp;
    int first = std::max(0, -dy);
    int last = std::min(std::min<int>(scene.big_glyph_height, font->h), canvas->h - dy) - 1;
    while (first <= last && !glyph_opaque<Pixel>(column, first, font_pitch))
        ++first;
    while (last > first && !glyph_opaque<Pixel>(column, last, font_pitch))
        --last;
    if (first > last)
        return false;
    rows = {std::int16_t(dx), std::int16_t(dy + first), std::int16_t(dy + last)};
    const auto* glyph = column + first * font_pitch;
    auto* target = static_cast<std::uint8_t*>(canvas->pixels) + (dy + first) * canvas_pitch + dx * bpp;
    const auto* copper_top = static_cast<const std::uint8_t*>(copper->pixels);
    const auto* copper_end = copper_top + std::ptrdiff_t(copper->h) * copper_pitch;
    // copper_row_0 < copper->h and the canvas row is below 2^15: the sum stays in 32 bits.
    const std::uint32_t copper_row = (copper_row_0 + std::uint32_t(dy + first)) % std::uint32_t(copper->h);
    const auto* colour = copper_top + std::ptrdiff_t(copper_row) * copper_pitch;
    const Pixel key = Pixel(key_colour);
    for (int j = first; j <= last; ++j, glyph += font_pitch, target += canvas_pitch) {
        if (*reinterpret_cast<const Pixel*>(glyph) != key)
            *reinterpret_cast<Pixel*>(target) = *reinterpret_cast<const Pixel*>(colour);
        colour += copper_pitch;
        if (colour == copper_end)
            colour = copper_top;
    }
    return true;
}

// copy_glyph_column with the copper row of canvas row 0 given, telling which canvas rows of column
// dx it may have painted; false for none.
static bool paint_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy,
                               std::uint32_t copper_row_0, ColumnSpan& rows)
{
    if (dx < 0 || sx < 0 || dx >= canvas->w || sx >= font->w)
        return false;
    if (wide_pixels())
        return copy_column<std::uint32_t>(font, sx, canvas, dx, dy, copper_row_0, rows);
    return copy_column<std::uint16_t>(font, sx, canvas, dx, dy, copper_row_0, rows);
}

void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy)
{
    const SDL_Surface* copper = scene.copper_texture;
    if (!copper || copper->h <= 0)
        return;
    ColumnSpan rows;
    paint_glyph_column(font, sx, canvas, dx, dy, copper_base(copper), rows);
}

// Cell d shows byte text_pos + d; the text restarts, for this cell and all later ones, as soon as
// an index reaches its end. An absent text is never read.
static void draw_cells(SDL_Surface* font, SDL_Surface* canvas, int cell_width)
{
    SineScroll& s = sine_state;
    const std::int32_t length = scene.sine_text ? scene.sine_text_length : 0;
    prepare_wave_rows(controls);
    const std::uint32_t copper_row_0 = copper_base(scene.copper_texture);   // the caller checked it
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
            ColumnSpan rows;
            if (paint_glyph_column(font, Sint16(g * cell_width + k), canvas, Sint16(x), kept_wave_row(phase, controls),
                                   copper_row_0, rows))
                record_column(rows);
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
    clear_canvas(canvas);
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
    show_canvas(canvas);
}
