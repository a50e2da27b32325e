// sine_scroller.cpp -- the big text column by column on a wave, painted with the copper bitmap's rows.
#include "effects/sine_scroller.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/pixels.h"
#include "effects/glyph_map.h"
#include "effects/sine_canvas.h"
#include <algorithm>
#include <vector>

constexpr int cell_loop_end = screen_width;   // cell starts stop here: frame_cells cells

static SineScroll sine_state;

SineScroll& sine_scroll() { return sine_state; }

void reset_sine_scroller()
{
    sine_state = SineScroll{};
    reset_wave_rows();
    reset_sine_canvas();
}

// Unsigned arithmetic wraps where signed arithmetic would be undefined; this brings it back.
static std::int32_t to_int32(std::uint32_t u) { return u < 0x80000000u ? std::int32_t(u) : -std::int32_t(~u) - 1; }

// The copper row of canvas row 0 in this frame. Unsigned: never negative, whatever the counter holds.
static std::uint32_t copper_base(const SDL_Surface* copper)
{
    return std::uint32_t(sine_state.copper_frame) % std::uint32_t(copper->h);
}

// Where a frame's columns go: the canvas, in the copper colour of each of its rows in this frame.
struct PaintTarget {
    SDL_Surface* canvas;
    const std::uint32_t* row_colour;
};

// The copper colour of every canvas row in this frame, read once from the copper's column 0 rather
// than once per painted pixel. Grows with the canvas and never shrinks, so frames allocate nothing.
static const std::uint32_t* copper_row_colours(const SDL_Surface* canvas, const SDL_Surface* copper)
{
    static std::vector<std::uint32_t> colours;
    colours.resize(std::max<std::size_t>(colours.size(), std::size_t(std::max(canvas->h, 0))));
    const bool wide = wide_pixels();
    std::uint32_t row = copper_base(copper);
    for (int y = 0; y < canvas->h; ++y) {
        colours[std::size_t(y)] =
            wide ? *pixel_at<std::uint32_t>(copper, 0, int(row)) : *pixel_at<std::uint16_t>(copper, 0, int(row));
        row = row + 1 == std::uint32_t(copper->h) ? 0 : row + 1;
    }
    return colours.data();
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
    const KeyedWrite<Pixel> rule = keyed_write<Pixel>();
    // The pitches are held in locals: a store through a 16-bit pixel could alias SDL's Uint16
    // pitch fields, which would be read again after every write.
    const int font_pitch = font->pitch, canvas_pitch = canvas->pitch;
    const auto opaque = [&](int row) { return rule.shows(*pixel_at<Pixel>(font, sx, row)); };
    int first = std::max(0, -dy);
    int last = std::min(std::min<int>(scene.big_glyph_height, font->h), canvas->h - dy) - 1;
    while (first <= last && !opaque(first))
        ++first;
    while (last > first && !opaque(last))
        --last;
    if (first > last)
        return false;
    rows = {std::int16_t(dx), std::int16_t(dy + first), std::int16_t(dy + last)};
    const std::uint8_t* glyph = pixel_address(font, sx, first);
    std::uint8_t* target = pixel_address(canvas, dx, dy + first);
    const std::uint32_t* colour = to.row_colour + (dy + first);
    for (int j = 0; j <= last - first; ++j, glyph += font_pitch, target += canvas_pitch) {
        Pixel& pixel = *reinterpret_cast<Pixel*>(target);
        pixel = rule.shows(*reinterpret_cast<const Pixel*>(glyph)) ? Pixel(colour[j]) : pixel;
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
    paint_glyph_column(font, sx, {canvas, copper_row_colours(canvas, copper)}, dx, dy, rows);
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
    const bool canvas_locked = SDL_LockSurface(canvas) == 0;
    const bool font_locked = SDL_LockSurface(font) == 0;
    const bool copper_locked = SDL_LockSurface(copper) == 0;
    if (canvas_locked && font_locked && copper_locked)
        draw_cells(font, {canvas, copper_row_colours(canvas, copper)}, cell_width);
    if (copper_locked)
        SDL_UnlockSurface(copper);
    if (font_locked)
        SDL_UnlockSurface(font);
    if (canvas_locked)
        SDL_UnlockSurface(canvas);   // SDL refuses to blit a locked surface
    advance(sine_state, cell_width, std::uint32_t(copper->h));
    show_canvas(canvas);
}
