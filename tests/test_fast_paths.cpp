// The copies that stand in for SDL's blits and fills, each against SDL's own call at 15, 16 and 32
// bits, and whole frames of run_frame against run_frame with fast_copies off (SDL_FillRect and
// SDL_UpperBlit in their place), byte for byte.
#include "assets/scene.h"
#include "effects/bar_scroller.h"
#include "effects/glyph_map.h"
#include "effects/logo.h"
#include "effects/sine_canvas.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include "shell/random.h"
#include "shell/startup.h"
#include "shell/surface_copy.h"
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
    SDL_Surface* d = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                          f->Bmask, f->Amask);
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

class Depth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { use_display_format(GetParam()); }
};

// ---- copy_keyed: the logo's blit

struct Placement {
    const char* name;
    int w, h, x, y;
    SDL_Rect clip;   // w 0: the whole target
};

static void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

class KeyedPlacement : public ::testing::TestWithParam<std::tuple<int, Placement>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }
};

TEST_P(KeyedPlacement, LeavesTheTargetAsSdlsKeyedBlit)
{
    const Placement& p = std::get<1>(GetParam());
    SDL_Surface* logo = pattern_surface(p.w, p.h, 7, 30);
    SDL_SetColorKey(logo, SDL_SRCCOLORKEY, key_colour);
    SDL_Surface* target = pattern_surface(screen_width, screen_height, 11, 0);
    SDL_Surface* reference = duplicate(target);
    if (p.clip.w > 0) {
        SDL_SetClipRect(target, &p.clip);
        SDL_SetClipRect(reference, &p.clip);
    }
    copy_keyed(logo, target, p.x, p.y);
    SDL_Rect from = {0, 0, Uint16(p.w), Uint16(p.h)};
    SDL_Rect to = {Sint16(p.x), Sint16(p.y), Uint16(p.w), Uint16(p.h)};
    SDL_UpperBlit(logo, &from, reference, &to);
    EXPECT_EQ(difference(target, reference), "");
    EXPECT_FALSE(logo->locked || target->locked);
    free_all({logo, target, reference});
}

INSTANTIATE_TEST_SUITE_P(Places, KeyedPlacement, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    Placement{"inside", 101, 40, 269, 200, {}},
    Placement{"through_the_top", 491, 83, 74, -50, {}},
    Placement{"at_the_highest_throw", 101, 200, 269, -106, {}},
    Placement{"wholly_above", 491, 83, 74, -106, {}},
    Placement{"through_the_bottom", 491, 83, 74, 424, {}},
    Placement{"wider_than_the_screen", 643, 50, -1, logo_floor_y, {}},
    Placement{"much_wider_than_the_screen", 700, 30, -30, 10, {}},
    Placement{"through_the_right_edge", 80, 20, 600, 0, {}},
    Placement{"far_above", 491, 83, 74, -23192, {}},
    Placement{"cut_by_a_clip_rectangle", 300, 200, 200, 100, {150, 120, 250, 90}},
    Placement{"outside_the_clip_rectangle", 50, 50, 0, 0, {300, 300, 100, 100}})));

// ---- copy_opaque: the star layer's blit

struct Layer {
    const char* name;
    int w, h;
    SDL_Rect clip;   // w 0: the whole target
};

static void PrintTo(const Layer& l, std::ostream* out) { *out << l.name; }

class OpaqueLayer : public ::testing::TestWithParam<std::tuple<int, Layer>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }
};

TEST_P(OpaqueLayer, LeavesTheTargetAsSdlsCopyBlit)
{
    const Layer& l = std::get<1>(GetParam());
    SDL_Surface* layer = pattern_surface(l.w, l.h, 5, 10);   // key pixels too: unkeyed, they are copied
    SDL_Surface* target = pattern_surface(screen_width, screen_height, 9, 0);
    SDL_Surface* reference = duplicate(target);
    if (l.clip.w > 0) {
        SDL_SetClipRect(target, &l.clip);
        SDL_SetClipRect(reference, &l.clip);
    }
    copy_opaque(layer, target);
    SDL_UpperBlit(layer, nullptr, reference, nullptr);
    EXPECT_EQ(difference(target, reference), "");
    EXPECT_FALSE(layer->locked || target->locked);
    free_all({layer, target, reference});
}

INSTANTIATE_TEST_SUITE_P(Sizes, OpaqueLayer, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    Layer{"the_screen_size", 640, 480, {}},
    Layer{"smaller", 300, 100, {}},
    Layer{"larger", 700, 500, {}},
    Layer{"cut_by_a_clip_rectangle", 640, 480, {10, 20, 300, 200}})));

// ---- copy_opaque_area: the bar's strips

struct Area {
    const char* name;
    int src_w, src_h;
    SDL_Rect from;
    int dst_w, dst_h, x, y;
    SDL_Rect clip;   // w 0: the whole target
};

static void PrintTo(const Area& a, std::ostream* out) { *out << a.name; }

class OpaqueArea : public ::testing::TestWithParam<std::tuple<int, Area>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }
};

TEST_P(OpaqueArea, LeavesTheTargetAsSdlsCopyBlit)
{
    const Area& a = std::get<1>(GetParam());
    SDL_Surface* source = pattern_surface(a.src_w, a.src_h, 13, 10);
    SDL_Surface* target = pattern_surface(a.dst_w, a.dst_h, 14, 0);
    SDL_Surface* reference = duplicate(target);
    if (a.clip.w > 0) {
        SDL_SetClipRect(target, &a.clip);
        SDL_SetClipRect(reference, &a.clip);
    }
    copy_opaque_area(source, a.from, target, a.x, a.y);
    SDL_Rect from = a.from;
    SDL_Rect to = {Sint16(a.x), Sint16(a.y), 0, 0};
    SDL_UpperBlit(source, &from, reference, &to);
    EXPECT_EQ(difference(target, reference), "");
    EXPECT_FALSE(source->locked || target->locked);
    free_all({source, target, reference});
}

INSTANTIATE_TEST_SUITE_P(Areas, OpaqueArea, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    Area{"strip_shifted_left", bar_strip_width, 17, {bar_shift, 0, bar_strip_width - bar_shift, 17},
         bar_strip_width, 17, 0, 0, {}},
    Area{"cell_cleared_at_the_right_end", bar_strip_width, 17, {0, 0, mini_cell_width, 17}, bar_strip_width, 17,
         screen_width, 0, {}},
    Area{"cell_past_the_right_end", bar_strip_width, 17, {0, 0, mini_cell_width, 17}, bar_strip_width, 17, 645, 0, {}},
    Area{"strip_onto_the_screen", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, bar_screen_y, {}},
    Area{"through_the_bottom", bar_strip_width, 40, {0, 0, 640, 40}, 640, 480, 0, bar_screen_y, {}},
    Area{"source_rect_left_of_and_above_the_source", 100, 50, {-7, -3, 60, 30}, 640, 480, 20, 10, {}},
    Area{"source_rect_past_the_source", 100, 50, {80, 40, 60, 30}, 640, 480, 20, 10, {}},
    Area{"left_of_and_above_the_target", 100, 50, {0, 0, 100, 50}, 640, 480, -30, -20, {}},
    Area{"cut_by_a_clip_rectangle", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, bar_screen_y,
         {100, 455, 200, 5}},
    Area{"outside_the_target", bar_strip_width, 17, {0, 0, 640, 17}, 640, 480, 0, 480, {}})));

// ---- copy_keyed_columns and fill_columns: the sine canvas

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
static SDL_Surface* canvas_of(const std::vector<ColumnSpan>& spans, std::uint32_t seed, int w = screen_width,
                              int h = screen_height)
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

// The column copies' surfaces: the screen's size, or one whose pitch is no multiple of a cache line;
// the target whole or cut by a clip rectangle.
struct SpanSurface {
    const char* name;
    int w, h;
    SDL_Rect clip;   // of the target; w 0: the whole target
};

static void PrintTo(const SpanSurface& c, std::ostream* out) { *out << c.name; }

class SpanSurfaces : public ::testing::TestWithParam<std::tuple<int, SpanSurface>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }
};

class KeyedColumns : public SpanSurfaces {};

TEST_P(KeyedColumns, LeaveTheTargetAsSdlsBlitOfTheWholeCanvas)
{
    const SpanSurface& c = std::get<1>(GetParam());
    const std::vector<ColumnSpan> spans = wave_spans();
    SDL_Surface* canvas = canvas_of(spans, 3);
    SDL_Surface* target = pattern_surface(screen_width, screen_height, 4, 0);
    SDL_Surface* reference = duplicate(target);
    if (c.clip.w > 0) {
        SDL_SetClipRect(target, &c.clip);
        SDL_SetClipRect(reference, &c.clip);
    }
    show_columns(canvas, target);
    SDL_UpperBlit(canvas, nullptr, reference, nullptr);
    EXPECT_EQ(difference(target, reference), "");
    EXPECT_FALSE(canvas->locked || target->locked);
    free_all({canvas, target, reference});
}

INSTANTIATE_TEST_SUITE_P(Targets, KeyedColumns, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    SpanSurface{"whole_screen", screen_width, screen_height, {}},
    SpanSurface{"cut_by_a_clip_rectangle", screen_width, screen_height, {100, 150, 200, 100}})));

// The wave's spans, in x order as the sine scroller records them, then a few out of order, partly or
// wholly off the surface, or without rows.
static std::vector<ColumnSpan> awkward_spans()
{
    std::vector<ColumnSpan> spans = wave_spans();
    spans.insert(spans.end(), {{639, 448, 479}, {320, 100, 100}, {321, 0, 479}, {-1, 0, 10}, {640, 0, 10},
                               {5, -10, 3}, {6, 470, 500}, {7, 20, 19}});
    return spans;
}

class ColumnCopies : public SpanSurfaces {};

// The canvas holds the key around its spans, so the re-key may write whole cache lines.
TEST_P(ColumnCopies, TheRekeyLeavesWhatSdlFillRectLeaves)
{
    const SpanSurface& c = std::get<1>(GetParam());
    SDL_Surface* canvas = canvas_of(awkward_spans(), 8, c.w, c.h);
    SDL_Surface* reference = make_surface(c.w, c.h, key_colour);
    screen = make_surface(screen_width, screen_height, 0);
    clear_canvas(canvas);
    EXPECT_EQ(difference(canvas, reference), "");
    free_all({canvas, reference, screen});
    screen = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ColumnCopies, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    SpanSurface{"screen", screen_width, screen_height, {}},
    SpanSurface{"pitch_off_the_lines", 333, 200, {}},
    SpanSurface{"cut_by_a_clip_rectangle", screen_width, screen_height, {100, 150, 200, 100}})));

// ---- where SDL's own call must run instead

enum class Call { keyed, opaque, columns };
enum class Setting { another_key, no_key, a_key, per_surface_alpha, other_masks, source_locked, target_locked };

struct FallbackCase {
    const char* name;
    Call call;
    Setting setting;
};

static void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

// The target in the display's depth with red and blue swapped: SDL converts, it does not copy.
static SDL_Surface* swapped_target(SDL_Surface* like)
{
    const DisplayFormat& f = display_format;
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, like->w, like->h, f.depth, f.b_mask, f.g_mask, f.r_mask, 0);
    copy_pixels(like, s);
    return s;
}

class Fallback : public ::testing::TestWithParam<std::tuple<int, FallbackCase>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }

    // What SDL does where the fast call stands in for it.
    static void sdl_call(Call call, SDL_Surface* source, SDL_Surface* target)
    {
        SDL_Rect from = {0, 0, Uint16(source->w), Uint16(source->h)};
        SDL_Rect to = {20, 30, 0, 0};
        if (call == Call::keyed)
            SDL_UpperBlit(source, &from, target, &to);
        else
            SDL_UpperBlit(source, nullptr, target, nullptr);
    }
};

TEST_P(Fallback, LeavesWhatSdlsOwnCallLeaves)
{
    const FallbackCase& c = std::get<1>(GetParam());
    const std::vector<ColumnSpan> spans = wave_spans();
    // Each call's own source, as the intro hands it over, before the setting spoils it.
    SDL_Surface* source = c.call == Call::columns ? canvas_of(spans, 6) : pattern_surface(200, 100, 6, 30);
    if (c.call == Call::keyed)
        SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour);
    SDL_Surface* target = pattern_surface(screen_width, screen_height, 12, 0);
    if (c.setting == Setting::other_masks) {
        SDL_Surface* swapped = swapped_target(target);
        SDL_FreeSurface(target);
        target = swapped;
    }
    switch (c.setting) {
    case Setting::another_key: SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour ^ 0x10u); break;
    case Setting::no_key: SDL_SetColorKey(source, 0, 0); break;
    case Setting::a_key: SDL_SetColorKey(source, SDL_SRCCOLORKEY, key_colour); break;
    case Setting::per_surface_alpha: SDL_SetAlpha(source, SDL_SRCALPHA, 128); break;
    default: break;
    }
    SDL_Surface* reference = duplicate(target);
    // Locks held by someone else: SDL refuses to blit, and so must the fast call.
    std::vector<SDL_Surface*> held;
    if (c.setting == Setting::source_locked)
        held = {source};
    if (c.setting == Setting::target_locked)
        held = {target, reference};
    for (SDL_Surface* s : held)
        SDL_LockSurface(s);
    if (c.call == Call::keyed)
        copy_keyed(source, target, 20, 30);
    else if (c.call == Call::opaque)
        copy_opaque(source, target);
    else
        show_columns(source, target);
    sdl_call(c.call, source, reference);
    for (SDL_Surface* s : held)
        SDL_UnlockSurface(s);
    EXPECT_EQ(difference(target, reference), "");
    EXPECT_FALSE(source->locked || target->locked) << "the fast call leaves no lock behind";
    free_all({source, target, reference});
}

INSTANTIATE_TEST_SUITE_P(Settings, Fallback, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    FallbackCase{"keyed_with_another_key", Call::keyed, Setting::another_key},
    FallbackCase{"columns_with_another_key", Call::columns, Setting::another_key},
    FallbackCase{"keyed_without_a_key", Call::keyed, Setting::no_key},
    FallbackCase{"columns_without_a_key", Call::columns, Setting::no_key},
    FallbackCase{"opaque_with_a_key", Call::opaque, Setting::a_key},
    FallbackCase{"keyed_with_surface_alpha", Call::keyed, Setting::per_surface_alpha},
    FallbackCase{"opaque_with_surface_alpha", Call::opaque, Setting::per_surface_alpha},
    FallbackCase{"columns_with_surface_alpha", Call::columns, Setting::per_surface_alpha},
    FallbackCase{"keyed_onto_other_masks", Call::keyed, Setting::other_masks},
    FallbackCase{"opaque_onto_other_masks", Call::opaque, Setting::other_masks},
    FallbackCase{"columns_onto_other_masks", Call::columns, Setting::other_masks},
    FallbackCase{"keyed_from_a_locked_source", Call::keyed, Setting::source_locked},
    FallbackCase{"opaque_onto_a_locked_target", Call::opaque, Setting::target_locked},
    FallbackCase{"columns_onto_a_locked_target", Call::columns, Setting::target_locked})));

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

class LogoFlight : public ::testing::TestWithParam<std::tuple<int, LogoSize>> {
protected:
    void SetUp() override { use_display_format(std::get<0>(GetParam())); }
};

// Launched at 94, the top edge climbs to y -106 and comes down again; every frame's screen is SDL's.
TEST_P(LogoFlight, EveryFrameAsSdlsKeyedBlitClippedAtTheEdges)
{
    const LogoSize& size = std::get<1>(GetParam());
    scene.logo = pattern_surface(size.w, size.h, 21, 35);
    SDL_SetColorKey(scene.logo, SDL_SRCCOLORKEY, key_colour);
    screen = make_surface(screen_width, screen_height);
    logo_bounce() = LogoBounce{};
    logo_bounce().launch_speed = 94.0;
    int cut_at_the_top = 0;
    for (int frame = 0; frame < 140; ++frame) {
        fill_pattern(screen, std::uint32_t(frame), 0);
        SDL_Surface* reference = duplicate(screen);
        SDL_Rect from = {0, 0, Uint16(size.w), Uint16(size.h)};
        SDL_Rect to = logo_corner(logo_bounce(), scene.logo);
        cut_at_the_top += to.y < 0 && to.y + size.h > 0;
        step_logo();
        SDL_UpperBlit(scene.logo, &from, reference, &to);
        ASSERT_EQ(difference(screen, reference), "") << "frame " << frame;
        SDL_FreeSurface(reference);
    }
    if (size.h > 106) {
        EXPECT_GT(cut_at_the_top, 0);
    }
    free_test_scene();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogoFlight, ::testing::Combine(::testing::Values(15, 16, 32), ::testing::Values(
    LogoSize{"the_logos_size", 491, 83},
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
    void step_and_check_screen()
    {
        SDL_Surface* reference = duplicate(screen);
        step_sine_scroller();
        SDL_UpperBlit(scene.sine_canvas, nullptr, reference, nullptr);
        EXPECT_EQ(difference(screen, reference), "");
        SDL_FreeSurface(reference);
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
                const std::int64_t phase = std::int64_t(std::uint32_t(before.phase_base)) + before.pixel_offset + x - big_cell_width;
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
        free_all({slow.screen, slow.scene.star_layer, slow.scene.bar_strips[0], slow.scene.bar_strips[1],
                  kept_canvas});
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
