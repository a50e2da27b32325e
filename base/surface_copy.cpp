// surface_copy.cpp -- row loops that replace SDL 1.2's slow same-format blits.
#include "base/surface_copy.h"
#include "base/blit_clip.h"
#include "base/display.h"
#include "base/pixels.h"
#include <cstring>

bool fast_copies = true;

static SDL_Rect whole(const SDL_Surface* s) { return {0, 0, Uint16(s->w), Uint16(s->h)}; }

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

bool copies_keyed_whole(const SDL_Surface* src, const SDL_Surface* dst)
{
    if (!replaceable(src, dst, true))
        return false;
    const SDL_Rect& clip = dst->clip_rect;
    return clip.x == 0 && clip.y == 0 && clip.w >= src->w && clip.h >= src->h;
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
            std::memcpy(pixel_address(dst, a.dst_x, a.dst_y + j), pixel_address(src, a.src_x, a.src_y + j), bytes);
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

// A row in blocks of 16 bytes: -O2 does not vectorise the plain loop, and the logo alone is some
// 40,000 pixels a frame. A block's key pixels are written back unchanged, which leaves the same
// pixels as skipping them.
template <typename Pixel>
static void copy_keyed_row(const Pixel* from, Pixel* to, int w, const KeyedWrite<Pixel>& rule)
{
    typedef Pixel Block __attribute__((vector_size(16)));   // GCC and Clang vector type
    constexpr int per_block = int(sizeof(Block) / sizeof(Pixel));
    int i = 0;
    for (; i + per_block <= w; i += per_block) {
        Block source, under;
        std::memcpy(&source, from + i, sizeof source);
        std::memcpy(&under, to + i, sizeof under);
        under = rule.over(source, under);
        std::memcpy(to + i, &under, sizeof under);
    }
    for (; i < w; ++i)
        to[i] = rule.over(from[i], to[i]);
}

template <typename Pixel>
static void copy_keyed_rows(SDL_Surface* src, SDL_Surface* dst, const BlitArea& a)
{
    const KeyedWrite<Pixel> rule = keyed_write<Pixel>();
    for (int j = 0; j < a.h; ++j)
        copy_keyed_row(pixel_at<Pixel>(src, a.src_x, a.src_y + j), pixel_at<Pixel>(dst, a.dst_x, a.dst_y + j), a.w,
                       rule);
}

void copy_keyed(SDL_Surface* src, SDL_Surface* dst, int x, int y)
{
    SDL_Rect source = {0, 0, Uint16(src ? src->w : 0), Uint16(src ? src->h : 0)};
    if (!replaceable(src, dst, true) || !lock_both(src, dst)) {
        SDL_Rect destination = {Sint16(x), Sint16(y), source.w, source.h};
        SDL_UpperBlit(src, &source, dst, &destination);
        return;
    }
    const BlitArea a = clip_blit(src, source, dst, x, y);
    if (a.w > 0 && a.h > 0) {
        if (wide_pixels())
            copy_keyed_rows<std::uint32_t>(src, dst, a);
        else
            copy_keyed_rows<std::uint16_t>(src, dst, a);
    }
    unlock_both(src, dst);
}
