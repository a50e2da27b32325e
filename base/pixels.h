// pixels.h -- how pixel code finds a pixel and writes a colour-keyed one. Every module that reads or
// writes pixels itself goes through these, on surfaces it has locked and bounds it has checked.
#pragma once
#include "base/display.h"
#include <SDL.h>
#include <cstddef>
#include <cstdint>

// The first byte of pixel (x, y): rows by the surface's own pitch, pixels by its own width.
inline std::uint8_t* pixel_address(const SDL_Surface* s, int x, int y)
{
    return static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch + x * s->format->BytesPerPixel;
}

// Pixel is the word wide_pixels() chooses: std::uint32_t or std::uint16_t.
template <typename Pixel>
inline Pixel* pixel_at(const SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<Pixel*>(pixel_address(s, x, y));
}

// SDL's colour-keyed blit, one pixel (or a GCC vector of them) at a time: a source pixel equal to the
// key leaves the target as it was, any other is written with the bits SDL's keyed blitters write.
template <typename Pixel>
struct KeyedWrite {
    Pixel key;
    Pixel bits;
    template <typename P>
    auto shows(P source) const
    {
        return source != key;
    }
    template <typename P>
    P written(P source) const
    {
        return P(source & bits);
    }
    template <typename P>
    P over(P source, P under) const
    {
        return shows(source) ? written(source) : under;
    }
};

// The rule for key_colour in the display format. SDL's 4-byte keyed blitter rebuilds a pixel from
// its channels, so the unused byte comes out 0; its 2-byte one copies the word.
template <typename Pixel>
KeyedWrite<Pixel> keyed_write()
{
    const DisplayFormat& d = display_format;
    return {Pixel(key_colour), Pixel(wide_pixels() ? d.r_mask | d.g_mask | d.b_mask : 0xFFFFu)};
}

// Both surfaces locked, or neither.
inline bool lock_both(SDL_Surface* a, SDL_Surface* b)
{
    if (SDL_LockSurface(a) != 0)
        return false;
    if (SDL_LockSurface(b) == 0)
        return true;
    SDL_UnlockSurface(a);
    return false;
}

inline void unlock_both(SDL_Surface* a, SDL_Surface* b)
{
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
}
