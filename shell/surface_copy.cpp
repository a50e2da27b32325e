// surface_copy.cpp -- row and column loops that replace SDL 1.2's slow same-format blits.
#include "shell/surface_copy.h"
#include "shell/blit_clip.h"
#include "shell/display.h"
#include <algorithm>
#include <cstring>

static SDL_Rect whole(const SDL_Surface* s) { return {0, 0, Uint16(s->w), Uint16(s->h)}; }

static BlitArea clip_area(const SDL_Surface* src, const SDL_Surface* dst, int x, int y)
{
    return clip_blit(src, whole(src), dst, x, y);
}

bool fast_copies = true;

bool in_display_format(const SDL_Surface* s)
{
    const DisplayFormat& d = display_format;
    const SDL_PixelFormat* f = s->format;
    return pixel_format_supported(f->BitsPerPixel, f->BytesPerPixel) && f->BitsPerPixel == d.depth &&
           f->BytesPerPixel == d.bytes_per_pixel && f->Rmask == d.r_mask && f->Gmask == d.g_mask &&
           f->Bmask == d.b_mask && f->Amask == 0;
}

// The cases in which SDL maps src to dst as the same format and blits by a plain copy (unkeyed) or
// by a key test on the whole pixel (keyed), which the loops below reproduce.
static bool replaceable(const SDL_Surface* src, const SDL_Surface* dst, bool keyed)
{
    if (!fast_copies || !src || !dst || src == dst || src->locked || dst->locked)
        return false;
    if (!in_display_format(src) || !in_display_format(dst) || (src->flags & (SDL_SRCALPHA | SDL_RLEACCEL)))
        return false;
    const bool has_key = (src->flags & SDL_SRCCOLORKEY) != 0;
    return keyed ? has_key && src->format->colorkey == key_colour : !has_key;
}

// src at (0, 0) on dst, uncut by dst's clip rectangle.
static bool lands_uncut(const SDL_Surface* src, const SDL_Surface* dst)
{
    const SDL_Rect& clip = dst->clip_rect;
    return clip.x == 0 && clip.y == 0 && clip.w >= src->w && clip.h >= src->h;
}

bool copies_opaque_whole(const SDL_Surface* src, const SDL_Surface* dst)
{
    return replaceable(src, dst, false) && lands_uncut(src, dst);
}

bool copies_keyed_whole(const SDL_Surface* src, const SDL_Surface* dst)
{
    return replaceable(src, dst, true) && lands_uncut(src, dst);
}

// Both or neither.
static bool lock_both(SDL_Surface* a, SDL_Surface* b)
{
    if (SDL_LockSurface(a) != 0)
        return false;
    if (SDL_LockSurface(b) == 0)
        return true;
    SDL_UnlockSurface(a);
    return false;
}

static void unlock_both(SDL_Surface* a, SDL_Surface* b)
{
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
}

static std::uint8_t* address(SDL_Surface* s, int x, int y)
{
    return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

void copy_opaque_area(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y)
{
    if (!replaceable(src, dst, false) || !lock_both(src, dst)) {
        SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
        SDL_UpperBlit(src, &from, dst, &to);
        return;
    }
    const BlitArea a = clip_blit(src, from, dst, x, y);
    if (a.w > 0 && a.h > 0) {
        const std::size_t bytes = std::size_t(a.w) * std::size_t(src->format->BytesPerPixel);
        for (int j = 0; j < a.h; ++j)   // each surface by its own pitch
            std::memcpy(address(dst, a.dst_x, a.dst_y + j), address(src, a.src_x, a.src_y + j), bytes);
    }
    unlock_both(src, dst);
}

void copy_opaque(SDL_Surface* src, SDL_Surface* dst)
{
    if (!src || !dst)
        SDL_UpperBlit(src, nullptr, dst, nullptr);
    else
        copy_opaque_area(src, whole(src), dst, 0, 0);
}

// SDL compares the whole pixel with the key. Its 4-byte keyed blitter rebuilds what it writes from
// the red, green and blue channels, so the unused byte comes out 0; its 2-byte one copies the word.
std::uint32_t keyed_written_bits()
{
    const DisplayFormat& d = display_format;
    return wide_pixels() ? d.r_mask | d.g_mask | d.b_mask : 0xFFFFu;
}

template <typename Pixel>
static Pixel written_bits()
{
    return Pixel(keyed_written_bits());
}

// A row in blocks of 16 bytes: -O2 does not vectorise the plain loop, and the logo alone is some
// 40,000 pixels a frame. A block is compared and merged at once, so its key pixels are written back
// unchanged, which leaves the same pixels as skipping them.
template <typename Pixel>
static void copy_keyed_row(const Pixel* from, Pixel* to, int w, Pixel key, Pixel bits)
{
    typedef Pixel Block __attribute__((vector_size(16)));   // GCC and Clang vector type
    constexpr int per_block = int(sizeof(Block) / sizeof(Pixel));
    Block keys, kept;
    for (int k = 0; k < per_block; ++k) {
        keys[k] = key;
        kept[k] = bits;
    }
    int i = 0;
    for (; i + per_block <= w; i += per_block) {
        Block source, under;
        std::memcpy(&source, from + i, sizeof source);
        std::memcpy(&under, to + i, sizeof under);
        const Block ink = Block(source != keys);   // all ones where the source is not the key
        under = (source & kept & ink) | (under & ~ink);
        std::memcpy(to + i, &under, sizeof under);
    }
    for (; i < w; ++i)
        if (from[i] != key)
            to[i] = Pixel(from[i] & bits);
}

template <typename Pixel>
static void copy_keyed_rows(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a)
{
    const Pixel key = Pixel(key_colour);
    const Pixel bits = written_bits<Pixel>();
    for (int j = 0; j < a.h; ++j)
        copy_keyed_row(reinterpret_cast<const Pixel*>(address(src, a.src_x, a.src_y + j)),
                       reinterpret_cast<Pixel*>(address(dst, a.dst_x, a.dst_y + j)), a.w, key, bits);
}

void copy_keyed(SDL_Surface* src, SDL_Surface* dst, int x, int y)
{
    if (!replaceable(src, dst, true) || !lock_both(src, dst)) {
        SDL_Rect source = {0, 0, Uint16(src ? src->w : 0), Uint16(src ? src->h : 0)};
        SDL_Rect destination = {Sint16(x), Sint16(y), source.w, source.h};
        SDL_UpperBlit(src, &source, dst, &destination);
        return;
    }
    const BlitArea a = clip_area(src, dst, x, y);
    if (a.w > 0 && a.h > 0) {
        if (wide_pixels())
            copy_keyed_rows<std::uint32_t>(src, dst, a);
        else
            copy_keyed_rows<std::uint16_t>(src, dst, a);
    }
    unlock_both(src, dst);
}

// A span's rows that fall inside the area's source rectangle; first > last when none do.
static void rows_inside(const ColumnSpan& s, const BlitArea& a, int& first, int& last)
{
    first = std::max<int>(s.first_row, a.src_y);
    last = std::min<int>(s.last_row, a.src_y + a.h - 1);
}

// Calls write(from, to) for each pixel of the spans inside the area, from in src and to at the same
// place of the area in dst.
template <typename Write>
static void each_span_pixel(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a, const ColumnSpan* spans,
                            int count, Write write)
{
    const int from_pitch = src->pitch, to_pitch = dst->pitch;   // else read again after each store
    for (int n = 0; n < count; ++n) {
        const int x = spans[n].x;
        int first, last;
        rows_inside(spans[n], a, first, last);
        if (x < a.src_x || x >= a.src_x + a.w || first > last)
            continue;
        const std::uint8_t* from = address(src, x, first);
        std::uint8_t* to = address(dst, x - a.src_x + a.dst_x, first - a.src_y + a.dst_y);
        for (int r = first; r <= last; ++r, from += from_pitch, to += to_pitch)
            write(from, to);
    }
}

template <typename Pixel>
static void copy_keyed_spans(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a, const ColumnSpan* spans,
                             int count)
{
    const Pixel key = Pixel(key_colour);
    const Pixel bits = written_bits<Pixel>();
    each_span_pixel(src, dst, a, spans, count, [key, bits](const std::uint8_t* from, std::uint8_t* to) {
        // A branch: a select would read the screen under every key pixel too, and those screen
        // rows mostly come cold from the star layer's copy.
        const Pixel p = *reinterpret_cast<const Pixel*>(from);
        if (p != key)
            *reinterpret_cast<Pixel*>(to) = Pixel(p & bits);
    });
}

template <typename Pixel>
static void copy_opaque_spans(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a, const ColumnSpan* spans,
                              int count)
{
    each_span_pixel(src, dst, a, spans, count, [](const std::uint8_t* from, std::uint8_t* to) {
        *reinterpret_cast<Pixel*>(to) = *reinterpret_cast<const Pixel*>(from);
    });
}

void copy_opaque_columns(SDL_Surface* src, SDL_Surface* dst, const ColumnSpan* spans, int count)
{
    if (!replaceable(src, dst, false) || !lock_both(src, dst)) {
        copy_opaque(src, dst);
        return;
    }
    const BlitArea a = clip_area(src, dst, 0, 0);
    if (wide_pixels())
        copy_opaque_spans<std::uint32_t>(src, dst, a, spans, count);
    else
        copy_opaque_spans<std::uint16_t>(src, dst, a, spans, count);
    unlock_both(src, dst);
}

void copy_keyed_columns(SDL_Surface* src, SDL_Surface* dst, const ColumnSpan* spans, int count)
{
    if (!replaceable(src, dst, true) || !lock_both(src, dst)) {
        SDL_UpperBlit(src, nullptr, dst, nullptr);
        return;
    }
    const BlitArea a = clip_area(src, dst, 0, 0);
    if (a.w > 0 && a.h > 0) {
        if (wide_pixels())
            copy_keyed_spans<std::uint32_t>(src, dst, a, spans, count);
        else
            copy_keyed_spans<std::uint16_t>(src, dst, a, spans, count);
    }
    unlock_both(src, dst);
}

template <typename Pixel>
static void fill_spans(SDL_Surface* s, const ColumnSpan* spans, int count, Pixel value)
{
    const BlitArea all = {0, 0, 0, 0, s->w, s->h};
    each_span_pixel(s, s, all, spans, count,
                    [value](const std::uint8_t*, std::uint8_t* at) { *reinterpret_cast<Pixel*>(at) = value; });
}

void fill_columns(SDL_Surface* s, const ColumnSpan* spans, int count, std::uint32_t value)
{
    if (wide_pixels())
        fill_spans<std::uint32_t>(s, spans, count, value);
    else
        fill_spans<std::uint16_t>(s, spans, count, std::uint16_t(value));
}
