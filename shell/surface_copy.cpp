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

// Columns side by side in one cache line of dst, and the rows any span among them holds: the
// widened walks below copy or fill such a block row by row, a whole line at a time, where the walk
// by spans makes one store per pixel and a pass over the same lines for every column.
struct LineBlock {
    int x, w;          // in the area's source columns, cut to the area
    int first, last;   // in its source rows
};

constexpr int line_bytes = 64;

// Calls block(b) for each run of consecutive spans inside the area whose columns share a cache line
// of dst. Spans in x order, as the sine scroller records them, make one block per line.
template <typename Block>
static void each_line_block(const SDL_Surface* dst, const BlitArea& a, const ColumnSpan* spans, int count,
                            Block block)
{
    const int bpp = dst->format->BytesPerPixel;
    const int skew = int(reinterpret_cast<std::uintptr_t>(dst->pixels) % line_bytes);
    const auto line_of = [&](int x) { return (skew + (x - a.src_x + a.dst_x) * bpp) / line_bytes; };
    const auto inside = [&](int x) { return x >= a.src_x && x < a.src_x + a.w; };
    for (int n = 0; n < count;) {
        int first, last;
        rows_inside(spans[n], a, first, last);
        const int x = spans[n].x;
        ++n;
        if (!inside(x) || first > last)
            continue;
        const int line = line_of(x);
        for (; n < count && inside(spans[n].x) && line_of(spans[n].x) == line; ++n) {
            int f, l;
            rows_inside(spans[n], a, f, l);
            if (f <= l) {
                first = std::min(first, f);
                last = std::max(last, l);
            }
        }
        // The line's columns, back in source columns, cut to the area.
        const int start = (line * line_bytes - skew) / bpp - a.dst_x + a.src_x;
        const int left = std::max(a.src_x, start);
        const int right = std::min(a.src_x + a.w, start + line_bytes / bpp);
        block(LineBlock{left, right - left, first, last});
    }
}

template <typename Pixel>
static void copy_keyed_spans(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a, const ColumnSpan* spans,
                             int count)
{
    const Pixel key = Pixel(key_colour);
    const Pixel bits = written_bits<Pixel>();
    const int from_pitch = src->pitch, to_pitch = dst->pitch;   // else read again after each store
    for (int n = 0; n < count; ++n) {
        const int x = spans[n].x;
        int first, last;
        rows_inside(spans[n], a, first, last);
        if (x < a.src_x || x >= a.src_x + a.w || first > last)
            continue;
        const std::uint8_t* from = address(src, x, first);
        std::uint8_t* to = address(dst, x - a.src_x + a.dst_x, first - a.src_y + a.dst_y);
        for (int r = first; r <= last; ++r, from += from_pitch, to += to_pitch) {
            // A branch: a select would read the screen under every key pixel too, and those
            // screen rows mostly come cold from the star layer's copy.
            const Pixel p = *reinterpret_cast<const Pixel*>(from);
            if (p != key)
                *reinterpret_cast<Pixel*>(to) = Pixel(p & bits);
        }
    }
}

// A row of a line block in 16-byte pieces; GCC calls memcpy for a length it does not know.
static void copy_line_row(const std::uint8_t* from, std::uint8_t* to, int bytes)
{
    constexpr int piece = 16;
    int i = 0;
    for (; i + piece <= bytes; i += piece)
        std::memcpy(to + i, from + i, piece);
    for (; i < bytes; ++i)
        to[i] = from[i];
}

void copy_opaque_columns(SDL_Surface* src, SDL_Surface* dst, const ColumnSpan* spans, int count)
{
    if (!replaceable(src, dst, false) || !lock_both(src, dst)) {
        copy_opaque(src, dst);
        return;
    }
    const BlitArea a = clip_area(src, dst, 0, 0);
    const int bpp = src->format->BytesPerPixel;
    each_line_block(dst, a, spans, count, [&](const LineBlock& b) {
        for (int y = b.first; y <= b.last; ++y)
            copy_line_row(address(src, b.x, y), address(dst, b.x - a.src_x + a.dst_x, y - a.src_y + a.dst_y),
                          b.w * bpp);
    });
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

template <typename Pixel>
static void fill_spans(SDL_Surface* s, const ColumnSpan* spans, int count, Pixel value)
{
    const BlitArea all = {0, 0, 0, 0, s->w, s->h};
    each_line_block(s, all, spans, count, [&](const LineBlock& b) {
        for (int y = b.first; y <= b.last; ++y)
            fill_line_row(reinterpret_cast<Pixel*>(address(s, b.x, y)), b.w, value);
    });
}

void fill_columns(SDL_Surface* s, const ColumnSpan* spans, int count, std::uint32_t value)
{
    if (wide_pixels())
        fill_spans<std::uint32_t>(s, spans, count, value);
    else
        fill_spans<std::uint16_t>(s, spans, count, std::uint16_t(value));
}
