// sine_canvas.cpp -- the painted columns that stand in for a fill and a keyed blit of the whole canvas.
#include "effects/sine_canvas.h"
#include "base/display.h"
#include "base/pixels.h"
#include "base/surface_copy.h"
#include "effects/sine_wave.h"
#include <algorithm>
#include <cstring>

constexpr int max_painted_columns = frame_columns;   // no x is painted twice

// SDL 1.2 has no fast 4-byte colour-key blitter, and the canvas is almost all key: so each frame
// re-keys only the columns the frame before painted, and shows only the columns it painted itself.
// This holds the one precondition of both: the canvas is key_colour everywhere outside spans, which
// is true while the scroller alone writes into it.
struct PaintedColumns {
    const SDL_Surface* canvas;   // all key_colour outside spans; null: no canvas is described
    int width, height, pitch;    // the canvas's size and pitch when it was last filled whole
    std::uint32_t key;           // key_colour of that fill
    ColumnSpan spans[max_painted_columns];
    int count;         // spans painted this frame, or the frame before until the re-key
    bool overflowed;   // a column did not fit into spans: the canvas is not described
};

static PaintedColumns painted;

void reset_sine_canvas() { painted = PaintedColumns{}; }

void record_column(const ColumnSpan& rows)
{
    PaintedColumns& p = painted;
    if (p.count < max_painted_columns)
        p.spans[p.count++] = rows;
    else
        p.overflowed = true;
}

static bool whole_clip(const SDL_Surface* s)
{
    const SDL_Rect& c = s->clip_rect;
    return c.x == 0 && c.y == 0 && c.w == s->w && c.h == s->h;
}

// The spans may stand for the canvas, and the fast copies take it to the screen uncut.
static bool described(const SDL_Surface* canvas)
{
    const PaintedColumns& p = painted;
    return p.canvas == canvas && !p.overflowed && p.width == canvas->w && p.height == canvas->h &&
           p.pitch == canvas->pitch && p.key == key_colour && whole_clip(canvas) && copies_keyed_whole(canvas, screen);
}

// Columns side by side in one cache line of the canvas, and the rows any span among them holds: the
// re-key writes such a block row by row, a whole line at a time, where a walk by spans makes one
// store per pixel and a pass over the same lines for every column.
struct LineBlock {
    int x, w;
    int first, last;
};

constexpr int line_bytes = 64;

// Calls block(b) for each run of consecutive spans on the canvas whose columns share a cache line.
// Spans in x order, as the scroller records them, make one block per line.
template <typename Block>
static void each_line_block(const SDL_Surface* s, const ColumnSpan* spans, int count, Block block)
{
    const int bpp = s->format->BytesPerPixel;
    const int skew = int(reinterpret_cast<std::uintptr_t>(s->pixels) % line_bytes);
    const auto line_of = [&](int x) { return (skew + x * bpp) / line_bytes; };
    const auto inside = [&](int x) { return x >= 0 && x < s->w; };
    const auto rows_of = [&](const ColumnSpan& c, int& first, int& last) {
        first = std::max<int>(c.first_row, 0);
        last = std::min<int>(c.last_row, s->h - 1);
    };
    for (int n = 0; n < count;) {
        int first, last;
        rows_of(spans[n], first, last);
        const int x = spans[n].x;
        ++n;
        if (!inside(x) || first > last)
            continue;
        const int line = line_of(x);
        for (; n < count && inside(spans[n].x) && line_of(spans[n].x) == line; ++n) {
            int f, l;
            rows_of(spans[n], f, l);
            if (f <= l) {
                first = std::min(first, f);
                last = std::max(last, l);
            }
        }
        const int start = (line * line_bytes - skew) / bpp;   // the line's first column
        const int left = std::max(0, start), right = std::min(s->w, start + line_bytes / bpp);
        block(LineBlock{left, right - left, first, last});
    }
}

// A row of a line block: 16-byte pieces of value, then single pixels.
template <typename Pixel>
static void fill_line_row(Pixel* at, int w, Pixel value)
{
    typedef Pixel Piece __attribute__((vector_size(16)));   // GCC and Clang vector type
    constexpr int per_piece = int(sizeof(Piece) / sizeof(Pixel));
    Piece piece;
    for (int k = 0; k < per_piece; ++k)
        piece[k] = value;
    int i = 0;
    for (; i + per_piece <= w; i += per_piece)
        std::memcpy(at + i, &piece, sizeof piece);
    for (; i < w; ++i)
        at[i] = value;
}

// Key pixels around the spans are written again with the key: the same canvas, fewer stores.
template <typename Pixel>
static void rekey_spans(SDL_Surface* canvas)
{
    each_line_block(canvas, painted.spans, painted.count, [&](const LineBlock& b) {
        for (int y = b.first; y <= b.last; ++y)
            fill_line_row(pixel_at<Pixel>(canvas, b.x, y), b.w, Pixel(key_colour));
    });
}

void clear_canvas(SDL_Surface* canvas)
{
    PaintedColumns& p = painted;
    if (described(canvas) && SDL_LockSurface(canvas) == 0) {
        if (wide_pixels())
            rekey_spans<std::uint32_t>(canvas);
        else
            rekey_spans<std::uint16_t>(canvas);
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

template <typename Pixel>
static void show_spans(SDL_Surface* canvas)
{
    const KeyedWrite<Pixel> rule = keyed_write<Pixel>();
    const int from_pitch = canvas->pitch, to_pitch = screen->pitch;   // else read again after each store
    for (int n = 0; n < painted.count; ++n) {
        const ColumnSpan& c = painted.spans[n];
        const int first = std::max<int>(c.first_row, 0), last = std::min<int>(c.last_row, canvas->h - 1);
        if (c.x < 0 || c.x >= canvas->w || first > last)
            continue;
        const std::uint8_t* from = pixel_address(canvas, c.x, first);
        std::uint8_t* to = pixel_address(screen, c.x, first);
        for (int r = first; r <= last; ++r, from += from_pitch, to += to_pitch) {
            // A branch: a select would read the screen under every key pixel too, and those screen
            // rows mostly come cold from the star layer's copy.
            const Pixel p = *reinterpret_cast<const Pixel*>(from);
            if (rule.shows(p))
                *reinterpret_cast<Pixel*>(to) = rule.written(p);
        }
    }
}

void show_canvas(SDL_Surface* canvas)
{
    if (!described(canvas) || !lock_both(canvas, screen)) {
        SDL_UpperBlit(canvas, nullptr, screen, nullptr);
        return;
    }
    if (wide_pixels())
        show_spans<std::uint32_t>(canvas);
    else
        show_spans<std::uint16_t>(canvas);
    unlock_both(canvas, screen);
}
