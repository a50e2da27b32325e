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
#include <vector>

constexpr double tan_factor = 0.0025;  // the tangent term ignores wave_period
constexpr int cell_loop_end = screen_width;   // cell starts stop here: frame_cells cells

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

// Where a frame's columns go: the canvas, and the screen too when paint_screen_too allowed it.
struct PaintTarget {
    SDL_Surface* canvas;
    SDL_Surface* screen;               // null: the canvas is shown after the painting
    const std::uint32_t* row_colour;   // the copper colour of each canvas row in this frame
};

// The copper colour of every canvas row in this frame, read once from the copper's column 0 rather
// than once per painted pixel. Grows with the canvas and never shrinks, so frames allocate nothing.
static const std::uint32_t* copper_row_colours(const SDL_Surface* canvas, const SDL_Surface* copper)
{
    static std::vector<std::uint32_t> colours;
    colours.resize(std::max<std::size_t>(colours.size(), std::size_t(std::max(canvas->h, 0))));
    const auto* top = static_cast<const std::uint8_t*>(copper->pixels);
    std::uint32_t row = copper_base(copper);
    for (int y = 0; y < canvas->h; ++y) {
        const std::uint8_t* at = top + std::ptrdiff_t(row) * copper->pitch;
        colours[std::size_t(y)] = wide_pixels() ? *reinterpret_cast<const std::uint32_t*>(at)
                                                : *reinterpret_cast<const std::uint16_t*>(at);
        row = row + 1 == std::uint32_t(copper->h) ? 0 : row + 1;
    }
    return colours.data();
}

// The painting of one column on a canvas that holds only key_colour there, together with the keyed
// blit of the painted rows onto the same place on the screen: a pixel goes to the screen where the
// glyph is opaque and its copper colour is not the key, with the bits SDL's keyed blit writes.
template <typename Pixel>
static void paint_and_show(const std::uint8_t* glyph, int font_pitch, std::uint8_t* target, int canvas_pitch,
                           const PaintTarget& to, int x, int first, const std::uint32_t* colour, int count)
{
    const int screen_pitch = to.screen->pitch;
    auto* shown = static_cast<std::uint8_t*>(to.screen->pixels) + first * screen_pitch + x * display_format.bytes_per_pixel;
    const Pixel key = Pixel(key_colour);
    const Pixel bits = Pixel(keyed_written_bits());
    for (int j = 0; j < count; ++j, glyph += font_pitch, target += canvas_pitch, shown += screen_pitch) {
        const Pixel ink = Pixel(colour[j]);
        const bool opaque = *reinterpret_cast<const Pixel*>(glyph) != key;
        Pixel& pixel = *reinterpret_cast<Pixel*>(target);
        pixel = opaque ? ink : pixel;
        Pixel& under = *reinterpret_cast<Pixel*>(shown);
        under = opaque && ink != key ? Pixel(ink & bits) : under;
    }
}

// One column for one pixel width, chosen once per call; the bounds are already checked. Only the
// rows from the first opaque glyph pixel to the last can change the canvas: false when there are
// none on the canvas, else rows holds them, so that the re-key skips the glyph's transparent margins
// (half its rows on average) and its blank columns. The rows are painted by selects, not branches:
// a glyph column's runs of ink would cost a mispredicted branch at every edge.
template <typename Pixel>
static bool copy_column(const SDL_Surface* font, int sx, const PaintTarget& to, int dx, int dy, ColumnSpan& rows)
{
    SDL_Surface* canvas = to.canvas;
    // The pitches are held in locals: a store through a 16-bit pixel could alias SDL's Uint16
    // pitch fields, which would be read again after every write.
    const int bpp = display_format.bytes_per_pixel;
    const int font_pitch = font->pitch, canvas_pitch = canvas->pitch;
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
    const std::uint32_t* colour = to.row_colour + (dy + first);
    const Pixel key = Pixel(key_colour);
    const int count = last - first + 1;
    if (to.screen) {
        paint_and_show<Pixel>(glyph, font_pitch, target, canvas_pitch, to, dx, dy + first, colour, count);
        return true;
    }
    for (int j = 0; j < count; ++j, glyph += font_pitch, target += canvas_pitch) {
        Pixel& pixel = *reinterpret_cast<Pixel*>(target);
        pixel = *reinterpret_cast<const Pixel*>(glyph) != key ? Pixel(colour[j]) : pixel;
    }
    return true;
}

// copy_glyph_column onto a paint target, telling which canvas rows of column dx it may have
// painted; false for none.
static bool paint_glyph_column(SDL_Surface* font, Sint16 sx, const PaintTarget& to, Sint16 dx, Sint16 dy,
                               ColumnSpan& rows)
{
    if (dx < 0 || sx < 0 || dx >= to.canvas->w || sx >= font->w)
        return false;
    if (wide_pixels())
        return copy_column<std::uint32_t>(font, sx, to, dx, dy, rows);
    return copy_column<std::uint16_t>(font, sx, to, dx, dy, rows);
}

void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy)
{
    const SDL_Surface* copper = scene.copper_texture;
    if (!copper || copper->h <= 0)
        return;
    ColumnSpan rows;
    paint_glyph_column(font, sx, {canvas, nullptr, copper_row_colours(canvas, copper)}, dx, dy, rows);
}

// Cell d shows byte text_pos + d; the text restarts, for this cell and all later ones, as soon as
// an index reaches its end. An absent text is never read.
static void draw_cells(SDL_Surface* font, const PaintTarget& to, int cell_width)
{
    SineScroll& s = sine_state;
    const std::int32_t length = scene.sine_text ? scene.sine_text_length : 0;
    prepare_wave_rows(controls);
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
            if (paint_glyph_column(font, Sint16(g * cell_width + k), to, Sint16(x), kept_wave_row(phase, controls),
                                   rows))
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
    // The keyed blit of the canvas, done column by column as they are painted where it may be.
    const bool on_screen = paint_screen_too(canvas, screen) && SDL_LockSurface(screen) == 0;
    const bool canvas_locked = SDL_LockSurface(canvas) == 0;
    const bool font_locked = SDL_LockSurface(font) == 0;
    const bool copper_locked = SDL_LockSurface(copper) == 0;
    const bool painted = canvas_locked && font_locked && copper_locked;
    if (painted)
        draw_cells(font, {canvas, on_screen ? screen : nullptr, copper_row_colours(canvas, copper)}, cell_width);
    if (copper_locked)
        SDL_UnlockSurface(copper);
    if (font_locked)
        SDL_UnlockSurface(font);
    if (canvas_locked)
        SDL_UnlockSurface(canvas);   // SDL refuses to blit a locked surface
    if (on_screen)
        SDL_UnlockSurface(screen);
    advance(sine_state, cell_width, std::uint32_t(copper->h));
    if (on_screen && painted)
        note_shown_columns(canvas);
    else
        show_canvas(canvas);
}
