// frames.cpp -- the intro's start-up and frames without a window.
#include "capture/frames.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <cstdlib>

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

bool run_capture_frame(const std::vector<ScriptedInput>& inputs, InputCursor& cursor, std::int64_t frame)
{
    while (cursor.next < inputs.size() && inputs[cursor.next].frame <= frame) {
        SDL_Event event = inputs[cursor.next].event;
        SDL_PushEvent(&event);   // the options keep a frame's inputs below the queue's size
        ++cursor.next;
    }
    return run_frame();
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

void read_screen_rgb(unsigned char* out)
{
    if (SDL_LockSurface(screen) != 0)
        return;
    const auto* pixels = static_cast<const std::uint8_t*>(screen->pixels);
    const bool wide = wide_pixels();
    for (int y = 0; y < screen_height; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * screen->pitch;
        unsigned char* target = out + std::size_t(y) * screen_width * 3;
        if (wide)
            read_row(reinterpret_cast<const std::uint32_t*>(row), target);
        else
            read_row(reinterpret_cast<const std::uint16_t*>(row), target);
    }
    SDL_UnlockSurface(screen);
}

void stop_capture_frames() { stop_intro(); }
