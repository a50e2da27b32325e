// sine_canvas.cpp -- the sine scroller's memory between frames: wave rows kept by phase, and the
// painted columns that stand in for a fill and a keyed blit of the whole canvas.
#include "effects/sine_canvas.h"
#include "effects/sine_scroller.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/drawn_over.h"
#include <algorithm>
#include <cstring>
#include <iterator>

// A sine (and a tangent) for each of the frame_columns columns costs about as much as painting them, and from one
// frame to the next all but scroll_speed + 2 of the phases recur: so rows are kept by phase for as
// long as the controls that shape the wave stay as they are.
constexpr int wave_memo_size = 1024;   // a power of two above the frame_columns phases of one frame
static_assert(wave_memo_size >= frame_columns, "one frame's phases never share a slot");

struct WaveMemo {
    bool ready;                           // false until the first frame: nothing kept yet
    double amplitude, period;             // the controls the rows were computed with
    std::int32_t tan_wave;
    std::int64_t phase[wave_memo_size];   // the phase whose row each slot holds; -1 for none
    Sint16 row[wave_memo_size];
};

static WaveMemo wave_memo;

static bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }   // NaN too

void prepare_wave_rows(const Controls& c)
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

Sint16 kept_wave_row(std::int64_t phase, const Controls& c)
{
    WaveMemo& m = wave_memo;
    const int slot = int(phase & (wave_memo_size - 1));
    if (m.phase[slot] != phase) {
        m.phase[slot] = phase;
        m.row[slot] = wave_row(phase, c);
    }
    return m.row[slot];
}

constexpr int max_painted_columns = frame_columns;   // no x is painted twice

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

static bool described(const SDL_Surface* canvas)
{
    const PaintedColumns& p = painted;
    return p.canvas == canvas && !p.overflowed && p.width == canvas->w && p.height == canvas->h &&
           p.pitch == canvas->pitch && p.key == key_colour;
}

// Leaves the canvas as SDL_FillRect(canvas, nullptr, key_colour) does: all key_colour. A canvas the
// record describes needs only last frame's columns re-keyed; any other (the first frame's, one of
// another surface, size or key) is filled whole, as is every canvas while fast_copies is off.
void clear_canvas(SDL_Surface* canvas)
{
    PaintedColumns& p = painted;
    const bool rekey = fast_copies && described(canvas) && in_display_format(canvas) && whole_clip(canvas) &&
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
void show_canvas(SDL_Surface* canvas)
{
    if (described(canvas))
        copy_keyed_columns(canvas, screen, painted.spans, painted.count);
    else
        SDL_UpperBlit(canvas, nullptr, screen, nullptr);
    note_shown_columns(canvas);
}

void note_shown_columns(const SDL_Surface* canvas)
{
    if (described(canvas))
        note_columns_drawn_over(screen, painted.spans, painted.count);
    else
        note_drawn_over(screen, 0, 0, canvas->w, canvas->h);
}

bool paint_screen_too(const SDL_Surface* canvas, const SDL_Surface* screen)
{
    return described(canvas) && copies_keyed_whole(canvas, screen);
}
