// surface_copy.h -- same-format copies that stand in for SDL_UpperBlit on the frame's big surfaces;
// the frame loop and the effects call them, and nothing here keeps state.
//
// SDL 1.2 has no fast 4-byte colour-key blitter and its plain copy runs about 3x slower than memcpy.
// Each function leaves every surface exactly as the SDL call it replaces would, and makes that very
// call instead when a precondition fails: a surface outside the display format, a surface already
// locked (SDL then refuses the blit), per-surface alpha or RLE on the source, a key other than
// key_colour, a lock that fails.
#pragma once
#include <SDL.h>
#include <cstdint>

// Rows first_row..last_row (both included) of column x: a part of a colour-keyed surface that may
// hold something other than key_colour.
struct ColumnSpan {
    std::int16_t x;
    std::int16_t first_row;
    std::int16_t last_row;
};

// On (the default), the functions below run their own loops; off, each makes the very SDL call it
// stands in for, and the sine scroller fills and blits its whole canvas, so that a frame can be drawn
// both ways and compared. Set between frames only.
extern bool fast_copies;

// True for a surface the program may address itself: the display format's depth, bytes per pixel
// and masks, no alpha mask.
bool in_display_format(const SDL_Surface* s);

// SDL_UpperBlit(src, nullptr, dst, nullptr) for an opaque src: every row copied whole, the unused
// byte of a 32-bit pixel included, as SDL's copy blit does.
void copy_opaque(SDL_Surface* src, SDL_Surface* dst);

// SDL_UpperBlit(src, &from, dst, &to) with to at (x, y), for an opaque src: from is clipped to src,
// then the destination to dst's clip rectangle, as SDL clips them. The bar's strips go through this.
void copy_opaque_area(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y);

// SDL_UpperBlit of the whole colour-keyed src with its top-left corner at (x, y) on dst, clipped at
// dst's clip rectangle. Pixels equal to the key are skipped; at 32 bits the others are written with
// their red, green and blue bits only, at 15 and 16 bits whole, as SDL's keyed blitters write them.
void copy_keyed(SDL_Surface* src, SDL_Surface* dst, int x, int y);

// SDL_UpperBlit(src, nullptr, dst, nullptr) for a colour-keyed src that holds its key everywhere
// outside spans: only the spans are read, and their pixels are written as by copy_keyed.
void copy_keyed_columns(SDL_Surface* src, SDL_Surface* dst, const ColumnSpan* spans, int count);

// The spans of an opaque src copied onto the same places of dst, cut as copy_opaque cuts, for a dst
// that already equals src around the spans, as the screen equals the star layer outside what was
// drawn over it: every row a span holds is copied across the whole cache line of dst that its column
// lies in, a few wide stores where a pixel at a time takes one per pixel. Where the copy cannot be
// made by these loops, all of src is copied as copy_opaque does.
void copy_opaque_columns(SDL_Surface* src, SDL_Surface* dst, const ColumnSpan* spans, int count);

// True when copy_opaque(src, dst) copies src itself, pixel for pixel onto the same places of dst,
// uncut by dst's clip rectangle, as long as neither surface is locked in between.
bool copies_opaque_whole(const SDL_Surface* src, const SDL_Surface* dst);

// True when copy_keyed(src, dst, 0, 0) and copy_keyed_columns would copy src to dst themselves,
// uncut by dst's clip rectangle, as long as neither surface is locked in between; callers that paint
// both surfaces at once ask this before locking.
bool copies_keyed_whole(const SDL_Surface* src, const SDL_Surface* dst);

// The bits of a non-key pixel that the keyed copies write: red, green and blue at 32 bits (SDL's
// 4-byte keyed blitter drops the unused byte), the whole word at 15 and 16.
std::uint32_t keyed_written_bits();

// Writes value into the spans of a locked surface in the display format that holds value around
// them, as the sine canvas holds its key: like copy_opaque_columns, across the whole cache line of
// each row a span holds. The parts of spans that lie off the surface are left out.
void fill_columns(SDL_Surface* s, const ColumnSpan* spans, int count, std::uint32_t value);
