// frames.cpp -- the intro's start-up and frames without a window.
#include "capture/frames.h"
#include "base/display.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

int start_capture_frames(int depth, const char*& what_failed)
{
    // Off-screen by design: the dummy driver's screen is a plain surface in memory.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Full screen, as `copperline 1 DEPTH`: the only form of the intro's command line that asks
    // for a depth, and the one that hides the cursor. The capture renders the song itself.
    IntroSetup setup;
    setup.requested_depth = depth;
    setup.with_music = false;
    return start_intro(setup, what_failed);
}

// The width SDL_GetRGB gives a channel of 8 - loss bits: its top bits repeated below it.
static unsigned char widen(std::uint32_t value, int loss)
{
    return (unsigned char)((value << loss) | (value >> (8 - 2 * loss)));
}

template <typename Pixel>
static void read_row(const Pixel* row, unsigned char* out)
{
    const DisplayFormat& f = display_format;
    for (int x = 0; x < screen_width; ++x, out += 3) {
        const std::uint32_t p = row[x];
        out[0] = widen((p & f.r_mask) >> f.r_shift, f.r_loss);
        out[1] = widen((p & f.g_mask) >> f.g_shift, f.g_loss);
        out[2] = widen((p & f.b_mask) >> f.b_shift, f.b_loss);
    }
}

std::size_t raw_frame_bytes() { return std::size_t(screen_width) * screen_height * display_format.bytes_per_pixel; }

bool bgr0_pixels()
{
    const DisplayFormat& f = display_format;
    return f.bytes_per_pixel == 4 && f.r_mask == 0xFF0000 && f.g_mask == 0xFF00 && f.b_mask == 0xFF;
}

const char* raw_pixel_format()
{
    const DisplayFormat& f = display_format;
    if (bgr0_pixels())
        return "bgr0";   // little-endian words: blue, green, red, unused
    if (f.bytes_per_pixel == 2 && f.r_mask == 0xF800 && f.g_mask == 0x07E0 && f.b_mask == 0x1F)
        return "rgb565le";
    if (f.bytes_per_pixel == 2 && f.r_mask == 0x7C00 && f.g_mask == 0x03E0 && f.b_mask == 0x1F)
        return "rgb555le";
    return nullptr;
}

void read_screen_raw(unsigned char* out)
{
    if (SDL_LockSurface(screen) != 0)
        return;
    const auto* pixels = static_cast<const std::uint8_t*>(screen->pixels);
    const std::size_t row_bytes = std::size_t(screen_width) * display_format.bytes_per_pixel;
    for (int y = 0; y < screen_height; ++y)
        std::memcpy(out + y * row_bytes, pixels + std::size_t(y) * screen->pitch, row_bytes);
    SDL_UnlockSurface(screen);
}

// The common 8-8-8 layout by constant shifts, which the compiler turns into vector code.
static void read_bgr0_row(const std::uint32_t* row, unsigned char* out)
{
    for (int x = 0; x < screen_width; ++x, out += 3) {
        const std::uint32_t p = row[x];
        out[0] = (unsigned char)(p >> 16);
        out[1] = (unsigned char)(p >> 8);
        out[2] = (unsigned char)p;
    }
}

void raw_row_to_rgb24(const unsigned char* raw, int y, unsigned char* out)
{
    const std::size_t row_bytes = std::size_t(screen_width) * display_format.bytes_per_pixel;
    const unsigned char* row = raw + y * row_bytes;
    if (!wide_pixels())
        read_row(reinterpret_cast<const std::uint16_t*>(row), out);
    else if (bgr0_pixels())
        read_bgr0_row(reinterpret_cast<const std::uint32_t*>(row), out);
    else
        read_row(reinterpret_cast<const std::uint32_t*>(row), out);
}

void raw_to_rgb24(const unsigned char* raw, unsigned char* out)
{
    for (int y = 0; y < screen_height; ++y)
        raw_row_to_rgb24(raw, y, out + std::size_t(y) * screen_width * 3);
}

void stop_capture_frames() { stop_intro(); }
