// test_fast_paths.cpp -- the copies that stand in for SDL's blits and fills, each against SDL's own
// call at 15, 16 and 32 bits, and whole frames of run_frame against run_frame with fast_copies off
// (SDL_FillRect and SDL_UpperBlit in their place), byte for byte.
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/random.h"
#include "base/surface_copy.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_canvas.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// ---- surfaces, patterns and comparisons

static std::uint8_t* row(SDL_Surface* s, int y) { return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch; }

// Bits a pixel may hold beyond its colour: the unused top byte at 32 bits, the top bit at 15.
static std::uint32_t stray_bits()
{
    return display_format.depth == 32 ? 0xFF000000u : display_format.depth == 15 ? 0x8000u : 0u;
}

// Every kind of pixel a keyed blit must tell apart: the key, the key with stray bits (not the key),
// a pixel one bit off the key, and any other word, stray bits included.
static std::uint32_t pattern_pixel(std::uint32_t& state, int key_percent)
{
    state = state * 1664525u + 1013904223u;
    const int kind = int((state >> 8) % 100);
    if (kind < key_percent)
        return key_colour;
    if (kind < key_percent + 4)
        return key_colour | stray_bits();
    if (kind < key_percent + 8)
        return key_colour ^ 1u;
    const std::uint32_t word = state ^ (state << 11) ^ (state >> 7);
    return display_format.bytes_per_pixel == 2 ? word & 0xFFFFu : word;
}

static void fill_pattern(SDL_Surface* s, std::uint32_t seed, int key_percent)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            set_pixel(s, x, y, pattern_pixel(seed, key_percent));
    SDL_UnlockSurface(s);
}

static SDL_Surface* pattern_surface(int w, int h, std::uint32_t seed, int key_percent)
{
    SDL_Surface* s = make_surface(w, h);
    fill_pattern(s, seed, key_percent);
    return s;
}

// A surface of the same format, size, pixels and colour key.
static SDL_Surface* duplicate(SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    SDL_Surface* d =
        SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(row(d, y), row(s, y), std::size_t(s->w) * f->BytesPerPixel);
    SDL_UnlockSurface(s);
    if (s->flags & SDL_SRCCOLORKEY)
        SDL_SetColorKey(d, SDL_SRCCOLORKEY, f->colorkey);
    return d;
}

static void copy_pixels(SDL_Surface* from, SDL_Surface* to)
{
    SDL_LockSurface(from);
    SDL_LockSurface(to);
    for (int y = 0; y < from->h; ++y)
        std::memcpy(row(to, y), row(from, y), std::size_t(from->w) * from->format->BytesPerPixel);
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

// Empty when both surfaces hold the same bytes in every row (the pitch's padding aside), else the
// first pixel that differs and both its values.
static std::string difference(SDL_Surface* a, SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel)
        return "the surfaces differ in size or pixel width";
    std::ostringstream where;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = 0; y < a->h && where.tellp() == 0; ++y) {
        if (std::memcmp(row(a, y), row(b, y), std::size_t(a->w) * a->format->BytesPerPixel) == 0)
            continue;
        for (int x = 0; x < a->w; ++x)
            if (pixel_at(a, x, y) != pixel_at(b, x, y)) {
                where << "(" << x << ", " << y << "): " << std::hex << pixel_at(a, x, y) << " against "
                      << pixel_at(b, x, y);
                break;
            }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return where.str();
}

static void free_all(std::initializer_list<SDL_Surface*> surfaces)
{
    for (SDL_Surface* s : surfaces)
        SDL_FreeSurface(s);
}

// Runs fast on target and sdl on a copy of it taken just before, clip rectangle included. Empty when
// both leave the same pixels and the fast call left neither target nor any of others locked, else
// what went wrong.
template <typename Fast, typename Sdl>
static std::string against_sdl(SDL_Surface* target, std::initializer_list<SDL_Surface*> others, Fast fast, Sdl sdl)
{
    SDL_Surface* reference = duplicate(target);
    SDL_SetClipRect(reference, &target->clip_rect);
    fast(target);
    bool locked = target->locked != 0;
    for (SDL_Surface* s : others)
        locked = locked || (s && s->locked);
    sdl(reference);
    const std::string wrong = difference(target, reference);
    SDL_FreeSurface(reference);
    return !locked ? wrong : wrong.empty() ? "a lock left behind" : wrong + "; a lock left behind";
}

class Depth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { use_display_format(GetParam()); }
};

// A table of cases, each at 15, 16 and 32 bits.
template <typename Case>
class DepthAnd : public ::testing::TestWithParam<std::tuple<int, Case>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(this->GetParam())); }
    static const Case& the_case() { return std::get<1>(DepthAnd::GetParam()); }
};

static const auto every_depth = ::testing::Values(15, 16, 32);

// ---- the sine canvas's columns

// Spans along a wave that runs into the top and the bottom row, one per column, and a few extra
// columns that hold a single row at the canvas's corners.
static std::vector<ColumnSpan> wave_spans()
{
    std::vector<ColumnSpan> spans;
    for (int x = 0; x < screen_width; ++x) {
        const int top = 224 + int(std::lround(270.0 * std::sin(x / 37.0)));
        const int first = std::max(0, top), last = std::min(screen_height - 1, top + 31);
        if (first <= last && x % 9 != 4)   // a blank column now and then
            spans.push_back({std::int16_t(x), std::int16_t(first), std::int16_t(last)});
    }
    return spans;
}

// The wave's spans, in x order as the sine scroller records them, then a few out of order, partly or
// wholly off the surface, or without rows.
static std::vector<ColumnSpan> awkward_spans()
{
    std::vector<ColumnSpan> spans = wave_spans();
    spans.insert(spans.end(), {{639, 448, 479},
                               {320, 100, 100},
                               {321, 0, 479},
                               {-1, 0, 10},
                               {640, 0, 10},
                               {5, -10, 3},
                               {6, 470, 500},
                               {7, 20, 19}});
    return spans;
}

// A span in each of a w x h canvas's last 40 columns. On a width that is no multiple of a 16-byte
// piece, the line block at the right edge ends in single pixels.
static std::vector<ColumnSpan> last_column_spans(int w, int h)
{
    std::vector<ColumnSpan> spans;
    for (int x = std::max(0, w - 40); x < w; ++x) {
        const int first = (x * 7) % (h / 2);
        spans.push_back({std::int16_t(x), std::int16_t(first), std::int16_t(first + h / 3)});
    }
    return spans;
}

// Writes the pattern into the parts of the spans that lie on the surface.
static void paint_spans(SDL_Surface* s, const std::vector<ColumnSpan>& spans, std::uint32_t seed)
{
    SDL_LockSurface(s);
    for (const ColumnSpan& span : spans)
        for (int y = std::max<int>(span.first_row, 0); y <= std::min<int>(span.last_row, s->h - 1); ++y)
            if (span.x >= 0 && span.x < s->w)
                set_pixel(s, span.x, y, pattern_pixel(seed, 30));
    SDL_UnlockSurface(s);
}

// A keyed canvas as the sine scroller leaves it: cleared through clear_canvas, then the pattern
// painted into the spans and each span recorded.
static SDL_Surface* canvas_of(const std::vector<ColumnSpan>& spans, std::uint32_t seed, int w, int h)
{
    SDL_Surface* canvas = make_surface(w, h, 0);
    SDL_SetColorKey(canvas, SDL_SRCCOLORKEY, key_colour);
    reset_sine_canvas();
    clear_canvas(canvas);
    paint_spans(canvas, spans, seed);
    for (const ColumnSpan& span : spans)
        record_column(span);
    return canvas;
}

// show_canvas onto target as the screen.
static void show_columns(SDL_Surface* canvas, SDL_Surface* target)
{
    screen = target;
    show_canvas(canvas);
    screen = nullptr;
}

// ---- every fast call against SDL's own

enum class Call {
    keyed,          // copy_keyed: the logo's blit
    opaque,         // copy_opaque: the star layer's blit
    opaque_area,    // copy_opaque_area: the bar's strips
    show_canvas,    // the sine canvas's keyed column show
    clear_canvas,   // the sine canvas's column re-key, on the canvas as the target
};

enum class Spans { wave, awkward, last_columns };   // what the canvas calls' canvas has painted

// How the case spoils the call's surfaces as the intro hands them over, so that SDL's own call
// must run instead.
enum class Setting { none, another_key, no_key, a_key, per_surface_alpha, other_masks, source_locked, target_locked };

// One call: the source (the canvas for the canvas calls), the target and its clip rectangle.
struct CopyCase {
    const char* name;
    Call call;
    int source_w, source_h;
    SDL_Rect from;   // opaque_area: the part of the source it copies
    int target_w, target_h;
    int x, y;        // keyed, opaque_area: where the source's corner lands
    SDL_Rect clip;   // w 0: the whole target
    Spans spans;
    Setting setting;
};

static void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

static CopyCase keyed_case(const char* name, int w, int h, int x, int y, SDL_Rect clip = {})
{
    return {name, Call::keyed, w, h, {}, screen_width, screen_height, x, y, clip, Spans::wave, Setting::none};
}

static CopyCase opaque_case(const char* name, int w, int h, SDL_Rect clip = {})
{
    return {name, Call::opaque, w, h, {}, screen_width, screen_height, 0, 0, clip, Spans::wave, Setting::none};
}

static CopyCase area_case(const char* name, int source_w, int source_h, SDL_Rect from, int target_w, int target_h,
                          int x, int y, SDL_Rect clip = {})
{
    return {name, Call::opaque_area, source_w,     source_h, from, target_w, target_h, x, y,
            clip, Spans::wave,       Setting::none};
}

// A w x h canvas shown onto a target of the screen's size.
static CopyCase shown_case(const char* name, int w, int h, Spans spans, SDL_Rect clip = {})
{
    return {name, Call::show_canvas, w, h, {}, screen_width, screen_height, 0, 0, clip, spans, Setting::none};
}

// A w x h canvas re-keyed; clip is the canvas's.
static CopyCase rekey_case(const char* name, int w, int h, Spans spans, SDL_Rect clip = {})
{
    return {name, Call::clear_canvas, w, h, {}, w, h, 0, 0, clip, spans, Setting::none};
}

// Each call's own source as the intro hands it over (a 200 x 100 logo or layer at (20, 30), the
// screen-sized canvas along the wave) before the setting spoils it.
static CopyCase fallback_case(const char* name, Call call, Setting setting)
{
    const bool canvas = call == Call::show_canvas;
    return {name,
            call,
            canvas ? screen_width : 200,
            canvas ? screen_height : 100,
            {},
            screen_width,
            screen_height,
            20,
            30,
            {},
            Spans::wave,
            setting};
}

static std::vector<ColumnSpan> spans_of(const CopyCase& c)
{
    switch (c.spans) {
    case Spans::awkward: return awkward_spans();
    case Spans::last_columns: return last_column_spans(c.source_w, c.source_h);
    default: return wave_spans();
    }
}

// The target in the display's depth with red and blue swapped: SDL converts, it does not copy.
static SDL_Surface* swapped_target(SDL_Surface* like)
{
    const DisplayFormat& f = display_format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, like->w, like->h, f.depth, f.b_mask, f.g_mask, f.r_mask, 0);
    copy_pixels(like, s);
    return s;
}

static void spoil_source(Setting setting, SDL_Surface* source)
{
    switch (setting) {
    case Setting::another_key: SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour ^ 0x10u); break;
    case Setting::no_key: SDL_SetColorKey(source, 0, 0); break;
    case Setting::a_key: SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour); break;
    case Setting::per_surface_alpha: SDL_SetAlpha(source, SDL_SRCALPHA, 128); break;
    default: break;
    }
}

static void fast_call(const CopyCase& c, SDL_Surface* source, SDL_Surface* target)
{
    switch (c.call) {
    case Call::keyed: copy_keyed(source, target, c.x, c.y); break;
    case Call::opaque: copy_opaque(source, target); break;
    case Call::opaque_area: copy_opaque_area(source, c.from, target, c.x, c.y); break;
    case Call::show_canvas: show_columns(source, target); break;
    case Call::clear_canvas: clear_canvas(target); break;
    }
}

// What SDL does where the fast call stands in for it.
static void sdl_call(const CopyCase& c, SDL_Surface* source, SDL_Surface* target)
{
    SDL_Rect to = {Sint16(c.x), Sint16(c.y), 0, 0};
    if (c.call == Call::keyed) {
        SDL_Rect from = {0, 0, Uint16(source->w), Uint16(source->h)};
        SDL_UpperBlit(source, &from, target, &to);
    } else if (c.call == Call::opaque_area) {
        SDL_Rect from = c.from;
        SDL_UpperBlit(source, &from, target, &to);
    } else if (c.call == Call::clear_canvas) {
        SDL_FillRect(target, nullptr, key_colour);
    } else {
        SDL_UpperBlit(source, nullptr, target, nullptr);
    }
}

enum class Way { fast, sdl };

// The call one way or the other. A lock held by someone else meanwhile: SDL refuses to blit, and so
// must the fast call.
static void run_call(const CopyCase& c, Way way, SDL_Surface* source, SDL_Surface* target)
{
    SDL_Surface* held = c.setting == Setting::source_locked   ? source
                        : c.setting == Setting::target_locked ? target
                                                              : nullptr;
    if (held)
        SDL_LockSurface(held);
    if (way == Way::fast)
        fast_call(c, source, target);
    else
        sdl_call(c, source, target);
    if (held)
        SDL_UnlockSurface(held);
}

class FastCall : public DepthAnd<CopyCase> {
protected:
    void SetUp() override
    {
        DepthAnd::SetUp();
        const CopyCase& c = the_case();
        if (c.call == Call::clear_canvas) {
            screen = make_surface(screen_width, screen_height, 0);   // the re-key runs for a canvas it takes uncut
            target = canvas_of(spans_of(c), 8, c.source_w, c.source_h);
        } else {
            source = c.call == Call::show_canvas ? canvas_of(spans_of(c), 3, c.source_w, c.source_h)
                                                 : pattern_surface(c.source_w, c.source_h, 6, 30);
            if (c.call == Call::keyed)
                SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour);
            spoil_source(c.setting, source);
            target = pattern_surface(c.target_w, c.target_h, 12, 0);
        }
        if (c.setting == Setting::other_masks) {
            SDL_Surface* swapped = swapped_target(target);
            SDL_FreeSurface(target);
            target = swapped;
        }
        if (c.clip.w > 0)
            SDL_SetClipRect(target, &c.clip);
    }
    void TearDown() override
    {
        free_all({source, target, screen});
        screen = nullptr;
    }

    SDL_Surface* source = nullptr;
    SDL_Surface* target = nullptr;
};

TEST_P(FastCall, LeavesWhatSdlsOwnCallLeaves)
{
    const CopyCase& c = the_case();
    const auto fast = [&](SDL_Surface* t) { run_call(c, Way::fast, source, t); };
    const auto sdl = [&](SDL_Surface* r) { run_call(c, Way::sdl, source, r); };
    EXPECT_EQ(against_sdl(target, {source}, fast, sdl), "");
}

INSTANTIATE_TEST_SUITE_P(
    KeyedPlacement, FastCall,
    ::testing::Combine(
        every_depth,
        ::testing::Values(keyed_case("inside", 101, 40, 269, 200), keyed_case("through_the_top", 491, 83, 74, -50),
                          keyed_case("at_the_highest_throw", 101, 200, 269, -106),
                          keyed_case("wholly_above", 491, 83, 74, -106),
                          keyed_case("through_the_bottom", 491, 83, 74, 424),
                          keyed_case("wider_than_the_screen", 643, 50, -1, logo_floor_y),
                          keyed_case("much_wider_than_the_screen", 700, 30, -30, 10),
                          keyed_case("through_the_right_edge", 80, 20, 600, 0),
                          keyed_case("far_above", 491, 83, 74, -23192),
                          keyed_case("cut_by_a_clip_rectangle", 300, 200, 200, 100, {150, 120, 250, 90}),
                          keyed_case("outside_the_clip_rectangle", 50, 50, 0, 0, {300, 300, 100, 100}))));

// Key pixels in the layer too: unkeyed, they are copied.
INSTANTIATE_TEST_SUITE_P(OpaqueLayer, FastCall,
                         ::testing::Combine(every_depth, ::testing::Values(opaque_case("the_screen_size", 640, 480),
                                                                           opaque_case("smaller", 300, 100),
                                                                           opaque_case("larger", 700, 500),
                                                                           opaque_case("cut_by_a_clip_rectangle", 640,
                                                                                       480, {10, 20, 300, 200}))));

INSTANTIATE_TEST_SUITE_P(
    OpaqueArea, FastCall,
    ::testing::Combine(
        every_depth,
        ::testing::Values(
            area_case("strip_shifted_left", bar_strip_width, 17, {bar_shift, 0, bar_strip_width - bar_shift, 17},
                      bar_strip_width, 17, 0, 0),
            area_case("cell_cleared_at_the_right_end", bar_strip_width, 17, {0, 0, mini_cell_width, 17},
                      bar_strip_width,
                      17, screen_width, 0),
            area_case("cell_past_the_right_end", bar_strip_width, 17, {0, 0, mini_cell_width, 17}, bar_strip_width, 17,
                      645, 0),
            area_case("strip_onto_the_screen", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, bar_screen_y),
            area_case("through_the_bottom", bar_strip_width, 40, {0, 0, 640, 40}, 640, 480, 0, bar_screen_y),
            area_case("source_rect_left_of_and_above_the_source", 100, 50, {-7, -3, 60, 30}, 640, 480, 20, 10),
            area_case("source_rect_past_the_source", 100, 50, {80, 40, 60, 30}, 640, 480, 20, 10),
            area_case("left_of_and_above_the_target", 100, 50, {0, 0, 100, 50}, 640, 480, -30, -20),
            area_case("cut_by_a_clip_rectangle", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, bar_screen_y,
                      {100, 455, 200, 5}),
            area_case("outside_the_target", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, 480))));

INSTANTIATE_TEST_SUITE_P(
    KeyedColumns, FastCall,
    ::testing::Combine(every_depth,
                       ::testing::Values(shown_case("whole_screen", screen_width, screen_height, Spans::wave),
                                         shown_case("cut_by_a_clip_rectangle", screen_width, screen_height, Spans::wave,
                                                    {100, 150, 200, 100}),
                                         shown_case("last_columns_of_a_333_wide_canvas", 333, 200, Spans::last_columns),
                                         shown_case("last_columns_of_a_637_wide_canvas", 637, 100,
                                                    Spans::last_columns))));

// The canvas holds the key around its spans, so the re-key may write whole cache lines. Widths of 333
// and 637 put the pitch off the lines and end the last line in single pixels.
INSTANTIATE_TEST_SUITE_P(
    ColumnCopies, FastCall,
    ::testing::Combine(every_depth,
                       ::testing::Values(rekey_case("screen", screen_width, screen_height, Spans::awkward),
                                         rekey_case("pitch_off_the_lines", 333, 200, Spans::awkward),
                                         rekey_case("cut_by_a_clip_rectangle", screen_width, screen_height,
                                                    Spans::awkward, {100, 150, 200, 100}),
                                         rekey_case("last_columns_of_a_333_wide_canvas", 333, 200, Spans::last_columns),
                                         rekey_case("last_columns_of_a_637_wide_canvas", 637, 100,
                                                    Spans::last_columns))));

INSTANTIATE_TEST_SUITE_P(
    Fallback, FastCall,
    ::testing::Combine(
        every_depth,
        ::testing::Values(fallback_case("keyed_with_another_key", Call::keyed, Setting::another_key),
                          fallback_case("columns_with_another_key", Call::show_canvas, Setting::another_key),
                          fallback_case("keyed_without_a_key", Call::keyed, Setting::no_key),
                          fallback_case("columns_without_a_key", Call::show_canvas, Setting::no_key),
                          fallback_case("opaque_with_a_key", Call::opaque, Setting::a_key),
                          fallback_case("keyed_with_surface_alpha", Call::keyed, Setting::per_surface_alpha),
                          fallback_case("opaque_with_surface_alpha", Call::opaque, Setting::per_surface_alpha),
                          fallback_case("columns_with_surface_alpha", Call::show_canvas, Setting::per_surface_alpha),
                          fallback_case("keyed_onto_other_masks", Call::keyed, Setting::other_masks),
                          fallback_case("opaque_onto_other_masks", Call::opaque, Setting::other_masks),
                          fallback_case("columns_onto_other_masks", Call::show_canvas, Setting::other_masks),
                          fallback_case("keyed_from_a_locked_source", Call::keyed, Setting::source_locked),
                          fallback_case("opaque_onto_a_locked_target", Call::opaque, Setting::target_locked),
                          fallback_case("columns_onto_a_locked_target", Call::show_canvas, Setting::target_locked))));

// ---- the logo's flight through step_logo

// Where step_logo puts the logo's corner in the coming frame, from the flight as it stands.
static SDL_Rect logo_corner(const LogoBounce& b, const SDL_Surface* logo)
{
    const double t = b.flight_time;
    const int height = int((t * b.launch_speed) - (((b.gravity * t) * t) * 0.5));
    return {Sint16((screen_width - logo->w) / 2), Sint16(logo_floor_y - height), Uint16(logo->w), Uint16(logo->h)};
}

struct LogoSize {
    const char* name;
    int w, h;
};

static void PrintTo(const LogoSize& s, std::ostream* out) { *out << s.name; }

class LogoFlight : public DepthAnd<LogoSize> {};

// Launched at 94, the top edge climbs to y -106 and comes down again; every frame's screen is SDL's.
TEST_P(LogoFlight, EveryFrameAsSdlsKeyedBlitClippedAtTheEdges)
{
    const LogoSize& size = the_case();
    scene.logo = pattern_surface(size.w, size.h, 21, 35);
    SDL_SetColorKey(scene.logo, SDL_SRCCOLORKEY, key_colour);
    screen = make_surface(screen_width, screen_height);
    logo_bounce() = LogoBounce{};
    logo_bounce().launch_speed = 94.0;
    int cut_at_the_top = 0;
    for (int frame = 0; frame < 140; ++frame) {
        fill_pattern(screen, std::uint32_t(frame), 0);
        SDL_Rect from = {0, 0, Uint16(size.w), Uint16(size.h)};
        SDL_Rect to = logo_corner(logo_bounce(), scene.logo);
        cut_at_the_top += to.y < 0 && to.y + size.h > 0;
        const auto sdl = [&](SDL_Surface* r) { SDL_UpperBlit(scene.logo, &from, r, &to); };
        ASSERT_EQ(against_sdl(
                      screen, {scene.logo}, [](SDL_Surface*) { step_logo(); }, sdl),
                  "")
            << "frame " << frame;
    }
    if (size.h > 106) {
        EXPECT_GT(cut_at_the_top, 0);
    }
    free_test_scene();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogoFlight,
                         ::testing::Combine(every_depth,
                                            ::testing::Values(LogoSize{"the_logos_size", 491, 83},
                                                              LogoSize{"taller_than_the_throw", 101, 200},
                                                              LogoSize{"three_wider_than_the_screen", 643, 50},
                                                              LogoSize{"much_wider_than_the_screen", 700, 30})));

// ---- the sine canvas when it is not the scroller's alone

constexpr std::uint32_t leftover = 0x0009;   // no font, copper or key pixel has this value

class SineCanvas : public Depth {
protected:
    void SetUp() override
    {
        Depth::SetUp();
        sine_scroll() = {};
        controls = Controls();
        scene = {};
        scene.big_glyph_width = big_cell_width;
        scene.big_glyph_height = big_cell_height;
        scene.big_font = pattern_surface(68 * big_cell_width, big_cell_height, 2, 40);
        SDL_SetColorKey(scene.big_font, SDL_SRCCOLORKEY, key_colour);
        scene.copper_texture = make_surface(1, 50);
        for (int y = 0; y < 50; ++y)
            set_pixel(scene.copper_texture, 0, y, 0x0200 + std::uint32_t(y));
        text = std::string(40, 'W');
        scene.sine_text = reinterpret_cast<const unsigned char*>(text.data());
        scene.sine_text_length = std::int32_t(text.size());
        scene.sine_canvas = canvas();
        screen = make_surface(screen_width, screen_height, 0x0007);
    }
    void TearDown() override { free_test_scene(); }

    static SDL_Surface* canvas()
    {
        SDL_Surface* c = make_surface(screen_width, screen_height, key_colour);
        SDL_SetColorKey(c, SDL_SRCCOLORKEY, key_colour);
        return c;
    }

    static int count_of(SDL_Surface* s, std::uint32_t value, int first_row, int end_row)
    {
        int n = 0;
        for (int y = first_row; y < end_row; ++y)
            for (int x = 0; x < s->w; ++x)
                n += pixel_at(s, x, y) == value;
        return n;
    }

    // One step, with the screen checked against SDL's blit of the canvas the step left.
    static void step_and_check_screen()
    {
        const auto step = [](SDL_Surface*) { step_sine_scroller(); };
        const auto sdl = [](SDL_Surface* r) { SDL_UpperBlit(scene.sine_canvas, nullptr, r, nullptr); };
        EXPECT_EQ(against_sdl(screen, {scene.sine_canvas, scene.big_font, scene.copper_texture}, step, sdl), "");
    }

    // A screen-sized keyed canvas over pixels, rows pitch bytes apart.
    static SDL_Surface* canvas_over(std::vector<std::uint8_t>& pixels, int pitch)
    {
        const DisplayFormat& f = display_format;
        SDL_Surface* c = SDL_CreateRGBSurfaceFrom(pixels.data(), screen_width, screen_height, f.depth, pitch, f.r_mask,
                                                  f.g_mask, f.b_mask, 0);
        SDL_SetColorKey(c, SDL_SRCCOLORKEY, key_colour);
        return c;
    }

    std::string text;
};

TEST_P(SineCanvas, AnotherCanvasWithLeftoversIsFilledWhole)
{
    for (int frame = 0; frame < 3; ++frame)
        step_and_check_screen();
    SDL_Surface* other = canvas();
    SDL_FillRect(other, nullptr, leftover);
    std::swap(other, scene.sine_canvas);
    step_and_check_screen();
    EXPECT_EQ(count_of(scene.sine_canvas, leftover, 0, screen_height), 0);
    EXPECT_GT(count_of(scene.sine_canvas, key_colour, 0, screen_height), 0);
    SDL_FreeSurface(other);
}

// A canvas freed and made again at the same address with another pitch, as the surface here becomes:
// its rows now run through bytes that no fill has keyed, the padding of the rows before.
TEST_P(SineCanvas, ACanvasWhosePitchChangedIsFilledWhole)
{
    const int row_bytes = screen_width * display_format.bytes_per_pixel;
    const int padded = row_bytes + 64;
    std::vector<std::uint8_t> pixels(std::size_t(screen_height) * std::size_t(padded));
    SDL_Surface* whole_buffer = SDL_CreateRGBSurfaceFrom(
        pixels.data(), padded / display_format.bytes_per_pixel, screen_height, display_format.depth, padded,
        display_format.r_mask, display_format.g_mask, display_format.b_mask, 0);
    SDL_FillRect(whole_buffer, nullptr, leftover);   // the padding too
    SDL_FreeSurface(whole_buffer);
    SDL_FreeSurface(scene.sine_canvas);
    scene.sine_canvas = canvas_over(pixels, padded);
    for (int frame = 0; frame < 3; ++frame)
        step_and_check_screen();
    scene.sine_canvas->pitch = Uint16(row_bytes);
    ASSERT_GT(count_of(scene.sine_canvas, leftover, 0, screen_height), 0);
    step_and_check_screen();
    EXPECT_EQ(count_of(scene.sine_canvas, leftover, 0, screen_height), 0);
    SDL_FreeSurface(scene.sine_canvas);   // its pixels are this test's
    scene.sine_canvas = nullptr;
}

// SDL_FillRect keeps to the canvas's clip rectangle, SDL_UpperBlit does not: what lies below the
// clip stays and reaches the screen in every frame.
TEST_P(SineCanvas, AClippedCanvasIsFilledAndBlittedAsSdlDoes)
{
    SDL_Rect upper = {0, 0, screen_width, 240};
    SDL_FillRect(scene.sine_canvas, nullptr, leftover);
    SDL_SetClipRect(scene.sine_canvas, &upper);
    for (int frame = 0; frame < 4; ++frame) {
        step_and_check_screen();
        EXPECT_EQ(count_of(scene.sine_canvas, leftover, 0, 240), 0) << "frame " << frame;
        EXPECT_GT(count_of(scene.sine_canvas, leftover, 240, screen_height), 100000) << "frame " << frame;
    }
    SDL_SetClipRect(scene.sine_canvas, nullptr);
}

// Rows are kept by phase from frame to frame; a change of any control that shapes the wave must
// show in the very next frame, and a return to earlier controls must not bring back stale rows.
TEST_P(SineCanvas, EveryColumnTopsAtTheRowOfTheControlsOfItsFrame)
{
    struct WaveControls {
        double amplitude, period;
        std::int32_t tan_wave;
    };
    const WaveControls steps[] = {
        {110.0, 100.0, 0}, {200.0, 100.0, 0}, {200.0, 100.0, 1}, {200.0, -35.0, 1},  {200.0, 0.0, 1},
        {200.0, -0.0, 1},  {200.0, -0.0, 0},  {110.0, 100.0, 0}, {-400.0, 400.0, 0},
    };
    SDL_FillRect(scene.big_font, nullptr, 0x0101);   // every glyph pixel opaque: a column's top is its row
    sine_scroll().text_pos = 1;
    sine_scroll().phase_base = 1000;
    for (const WaveControls& w : steps)
        for (int frame = 0; frame < 2; ++frame) {
            controls.wave_amplitude = w.amplitude;
            controls.wave_period = w.period;
            controls.tan_wave = w.tan_wave;
            const SineScroll before = sine_scroll();
            step_sine_scroller();
            for (int x = 0; x < screen_width; ++x) {
                const std::int64_t phase =
                    std::int64_t(std::uint32_t(before.phase_base)) + before.pixel_offset + x - big_cell_width;
                const int row = wave_row(phase, controls);
                int top = -1;
                for (int y = 0; y < screen_height && top < 0; ++y)
                    top = pixel_at(scene.sine_canvas, x, y) != key_colour ? y : -1;
                ASSERT_EQ(top, row > -big_cell_height && row < screen_height ? std::max(row, 0) : -1)
                    << "x " << x << ", amplitude " << w.amplitude << ", period " << w.period << ", tangent "
                    << w.tan_wave << ", frame " << frame;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, SineCanvas, ::testing::Values(15, 16, 32));

// ---- whole frames of the intro against the same frames drawn with SDL's calls

// The controls from a frame on, until the next row's frame.
struct ControlsFrom {
    int frame;
    std::int32_t star_speed, scroll_speed;
    double amplitude, period;
    std::int32_t tan_wave;
};

static const ControlsFrom schedule[] = {
    {0, 20, 2, 110.0, 100.0, 0},      // as at start
    {12, 100, 15, 400.0, 100.0, 0},   // fastest stars and text, the widest wave
    {24, 100, 0, -400.0, 100.0, 0},   // standing text, the wave mirrored
    {30, 100, 0, -400.0, -35.0, 0},   // a negative period, nothing else changed
    {40, 60, 7, -400.0, 0.0, 0},      // period 0: a flat sine
    {50, 60, 7, -400.0, 0.0, 1},      // ... and the tangent, nothing else changed
    {60, 20, 15, 400.0, 400.0, 1},    // the tangent at full amplitude, scattering columns
    {84, 40, 3, 250.0, -200.0, 0},
};

static void apply_schedule(int frame)
{
    for (const ControlsFrom& c : schedule)
        if (c.frame <= frame) {
            controls.star_speed = c.star_speed;
            controls.scroll_speed = c.scroll_speed;
            controls.wave_amplitude = c.amplitude;
            controls.wave_period = c.period;
            controls.tan_wave = c.tan_wave;
        }
}

// One way of drawing frames: the surfaces it writes and the effect states it has reached. The two
// ways share the read-only surfaces and the sine canvas, whose pixels are kept aside in between, so
// that the scroller's record of painted columns keeps describing the one canvas.
struct Pipeline {
    Scene scene;
    SDL_Surface* screen;
    SineScroll sine;
    BarScroll bar;
    LogoBounce logo;
    std::vector<Star> stars = std::vector<Star>(star_table_size);
};

static void enter(const Pipeline& p)
{
    scene = p.scene;
    screen = p.screen;
    sine_scroll() = p.sine;
    bar_scroll() = p.bar;
    logo_bounce() = p.logo;
    std::copy(p.stars.begin(), p.stars.end(), star_field().stars);
}

static void leave(Pipeline& p)
{
    p.sine = sine_scroll();
    p.bar = bar_scroll();
    p.logo = logo_bounce();
    std::copy(star_field().stars, star_field().stars + star_table_size, p.stars.begin());
}

class WholeFrames : public Depth {
protected:
    void SetUp() override
    {
        const int depth = GetParam();
        sine_scroll() = {};
        bar_scroll() = {};
        logo_bounce() = LogoBounce{};
        controls = Controls();
        set_random_state(1);
        // The dummy display packs 15 bits into one byte: that depth runs on surfaces of its own.
        ASSERT_TRUE(open_test_display(depth == 15 ? 32 : depth)) << SDL_GetError();
        ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
        fast.screen = screen;
        if (depth == 15)
            convert_scene_to_15_bits();
        colour_copper_rows();
        seed_stars();
        logo_bounce().launch_speed = 94.0;   // the highest throw: the logo leaves through the top
        fast.scene = scene;
        leave(fast);
        slow = fast;
        slow.screen = duplicate(fast.screen);
        slow.scene.star_layer = duplicate(scene.star_layer);
        slow.scene.bar_strips[0] = duplicate(scene.bar_strips[0]);
        slow.scene.bar_strips[1] = duplicate(scene.bar_strips[1]);
        kept_canvas = duplicate(scene.sine_canvas);
    }
    void TearDown() override
    {
        // SDL_Quit frees the display surface only.
        free_all({slow.screen, slow.scene.star_layer, slow.scene.bar_strips[0], slow.scene.bar_strips[1], kept_canvas});
        fast_copies = true;
        if (fast.screen != SDL_GetVideoSurface())
            SDL_FreeSurface(fast.screen);
        scene = fast.scene;
        screen = nullptr;
        stop_intro();
    }

    // Every surface of the scene in the 5-5-5 format, keyed as setup_scene keys them.
    void convert_scene_to_15_bits()
    {
        use_display_format(15);
        SDL_Surface* like = make_surface(1, 1);
        for (SDL_Surface** s : scene_surfaces(scene)) {
            const bool keyed = ((*s)->flags & SDL_SRCCOLORKEY) != 0;
            SDL_Surface* converted = SDL_ConvertSurface(*s, like->format, SDL_SWSURFACE);
            SDL_FreeSurface(*s);
            *s = converted;
            SDL_SetColorKey(converted, keyed ? SDL_SRCCOLORKEY : 0, key_colour);
        }
        fast.screen = make_surface(screen_width, screen_height);
        SDL_FreeSurface(like);
    }

    // Copper rows that a keyed blit must get right: the key (transparent), the key with stray bits
    // and colours with stray bits (drawn without them at 32 bits).
    static void colour_copper_rows()
    {
        SDL_Surface* copper = scene.copper_texture;
        SDL_LockSurface(copper);
        for (int y = 0; y < copper->h; ++y) {
            const std::uint32_t colour = pixel_at(copper, 0, y);
            if (y % 16 < 3)
                set_pixel(copper, 0, y, key_colour);
            else if (y % 16 == 5)
                set_pixel(copper, 0, y, key_colour | stray_bits());
            else if (y % 16 == 9)
                set_pixel(copper, 0, y, colour | stray_bits());
        }
        SDL_UnlockSurface(copper);
    }

    // Frame `frame` both ways from the same states and random state: run_frame with the fast copies,
    // and run_frame with SDL's own blits and fills in their place. The canvas the fast way left is
    // kept aside while the slow way draws on the same surface.
    void draw_both(int frame)
    {
        apply_schedule(frame);
        enter(fast);
        set_random_state(std::uint32_t(frame) * 7919u + 1u);
        run_frame();
        leave(fast);
        copy_pixels(scene.sine_canvas, kept_canvas);
        enter(slow);
        set_random_state(std::uint32_t(frame) * 7919u + 1u);
        fast_copies = false;
        run_frame();
        fast_copies = true;
        leave(slow);
    }

    Pipeline fast, slow;
    SDL_Surface* kept_canvas = nullptr;
};

TEST_P(WholeFrames, ScreenAndCanvasMatchSdlsAfterEveryFrame)
{
    int logo_cut_at_the_top = 0;
    for (int frame = 0; frame < 140; ++frame) {
        const SDL_Rect corner = logo_corner(fast.logo, scene.logo);
        logo_cut_at_the_top += corner.y < 0 && corner.y + scene.logo->h > 0;
        draw_both(frame);
        ASSERT_EQ(difference(fast.screen, slow.screen), "") << "screen, frame " << frame;
        ASSERT_EQ(difference(kept_canvas, scene.sine_canvas), "") << "canvas, frame " << frame;
        ASSERT_EQ(difference(fast.scene.star_layer, slow.scene.star_layer), "") << "stars, frame " << frame;
        copy_pixels(kept_canvas, scene.sine_canvas);   // the fast way goes on from its own canvas
    }
    EXPECT_GT(logo_cut_at_the_top, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, WholeFrames, ::testing::Values(15, 16, 32));
