// sine_scroller.cpp -- the big text column by column on a wave, painted with the copper bitmap's rows.
#include "effects/sine_scroller.h"
#include "assets/scene.h"
#include "effects/glyph_map.h"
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

constexpr int max_painted_columns = 27 * 25;   // 27 cells of 25 columns; no x is painted twice

// SDL 1.2 has no fast 4-byte colour-key blitter, and the canvas is almost all key: so each frame
// re-keys only the columns the frame before painted, in place of a fill of the whole canvas, and
// copies only the columns it paints itself, in place of a keyed blit of the whole canvas. Written by
// step_sine_scroller alone; it describes the canvas only while nothing else writes into it.
struct PaintedColumns {
    const SDL_Surface* canvas;    // all key_colour outside spans; null: no canvas is described
    int width, height, pitch;     // the canvas's size and pitch when it was last filled whole
    std::uint32_t key;            // key_colour of that fill
    ColumnSpan spans[max_painted_columns];
    int count;                    // spans painted this frame, or the frame before until the re-key
    bool overflowed;              // a column did not fit into spans: the canvas is not described
};

static PaintedColumns painted;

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

// A sine (and a tangent) for each of 675 columns costs about as much as painting them, and from one
// frame to the next all but scroll_speed + 2 of the phases recur: so rows are kept by phase for as
// long as the controls that shape the wave stay as they are. Written by draw_cells only.
constexpr int wave_memo_size = 1024;   // a power of two above the 27 * 25 phases of one frame

struct WaveMemo {
    bool ready;                           // false until the first frame: nothing kept yet
    double amplitude, period;             // the controls the rows were computed with
    std::int32_t tan_wave;
    std::int64_t phase[wave_memo_size];   // the phase whose row each slot holds; -1 for none
    Sint16 row[wave_memo_size];
};

static WaveMemo wave_memo;

static bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }   // NaN too

// Forgets every row once the controls differ from those the rows were computed with.
static void prepare_wave_memo(const Controls& c)
{
    WaveMemo& m = wave_memo;
    if (m.ready && same_double(m.amplitude, c.wave_amplitude) && same_double(m.period, c.wave_period) &&
        m.tan_wave == c.tan_wave)
        return;
    m.ready = true;
    m.amplitude = c.wave_amplitude;
    m.period = c.wave_period;
    m.tan_wave = c.tan_wave;
    std::fill(std::begin(m.phase), std::end(m.phase), std::int64_t(-1));
}

// wave_row(phase, controls) for a phase of 0 or more, after prepare_wave_memo(controls).
static Sint16 kept_wave_row(std::int64_t phase)
{
    WaveMemo& m = wave_memo;
    const int slot = int(phase & (wave_memo_size - 1));
    if (m.phase[slot] != phase) {
        m.phase[slot] = phase;
        m.row[slot] = wave_row(phase, controls);
    }
    return m.row[slot];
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
    if (display_format.depth <= 16)
        return copy_column<std::uint16_t>(font, sx, canvas, dx, dy, copper_row_0, rows);
    return copy_column<std::uint32_t>(font, sx, canvas, dx, dy, copper_row_0, rows);
}

void copy_glyph_column(SDL_Surface* font, Sint16 sx, SDL_Surface* canvas, Sint16 dx, Sint16 dy)
{
    const SDL_Surface* copper = scene.copper_texture;
    if (!copper || copper->h <= 0)
        return;
    ColumnSpan rows;
    paint_glyph_column(font, sx, canvas, dx, dy, copper_base(copper), rows);
}

static void record_column(const ColumnSpan& rows)
{
    PaintedColumns& p = painted;
    if (p.count < max_painted_columns)
        p.spans[p.count++] = rows;
    else
        p.overflowed = true;
}

// Cell d shows byte text_pos + d; the text restarts, for this cell and all later ones, as soon as
// an index reaches its end. An absent text is never read.
static void draw_cells(SDL_Surface* font, SDL_Surface* canvas, int cell_width)
{
    SineScroll& s = sine_state;
    const std::int32_t length = scene.sine_text ? scene.sine_text_length : 0;
    prepare_wave_memo(controls);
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
            if (paint_glyph_column(font, Sint16(g * cell_width + k), canvas, Sint16(x), kept_wave_row(phase),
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

static bool whole_clip(const SDL_Surface* s)
{
    const SDL_Rect& c = s->clip_rect;
    return c.x == 0 && c.y == 0 && c.w == s->w && c.h == s->h;
}

static bool described(const SDL_Surface* canvas)
{
    const PaintedColumns& p = painted;
    return p.canvas == canvas && !p.overflowed && p.width == canvas->w && p.height == canvas->h &&
           p.pitch == canvas->pitch && p.key == key_colour;
}

// Leaves the canvas as SDL_FillRect(canvas, nullptr, key_colour) does: all key_colour. A canvas the
// record describes needs only last frame's columns re-keyed; any other (the first frame's, one of
// another surface, size or key) is filled whole.
static void clear_canvas(SDL_Surface* canvas)
{
    PaintedColumns& p = painted;
    const bool rekey = described(canvas) && in_display_format(canvas) && whole_clip(canvas) &&
                       !(canvas->flags & SDL_RLEACCEL);
    if (rekey && SDL_LockSurface(canvas) == 0) {
        fill_columns(canvas, p.spans, p.count, key_colour);
        SDL_UnlockSurface(canvas);
    } else {
        SDL_FillRect(canvas, nullptr, key_colour);
        // A fill cut by a smaller clip rectangle leaves old paint outside it.
        p.canvas = whole_clip(canvas) ? canvas : nullptr;
        p.width = canvas->w;
        p.height = canvas->h;
        p.pitch = canvas->pitch;
        p.key = key_colour;
    }
    p.count = 0;
    p.overflowed = false;
}

// The keyed blit of the whole canvas: only this frame's columns can hold anything but the key.
static void show_canvas(SDL_Surface* canvas)
{
    if (described(canvas))
        copy_keyed_columns(canvas, screen, painted.spans, painted.count);
    else
        SDL_UpperBlit(canvas, nullptr, screen, nullptr);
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
