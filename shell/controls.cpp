// controls.cpp -- the viewer's keys and mouse acting on Controls.
#include "shell/controls.h"

// Turns SDL events into new settings. apply_event handles mouse motion itself and hands key
// presses to apply_key; both pass a stepped number through clamped, so a repeating key stops at
// the end of its range. The quit flag is set here but never cleared, so the caller must start it
// as false.
Controls controls;

static double clamped(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
static std::int32_t clamped(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

static void apply_key(Controls& c, const SDL_keysym& key, bool& quit)
{
    const bool shift = (key.mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    switch (key.sym) {
    case SDLK_ESCAPE: quit = true; break;
    // The exclusive or flips between 0 and 1.
    case SDLK_SPACE: c.tan_wave ^= 1; break;
    case SDLK_UP:
        if (shift)
            c.wave_period = clamped(c.wave_period - 5.0, -400.0, 400.0);
        else
            c.wave_amplitude = clamped(c.wave_amplitude - 5.0, -400.0, 400.0);
        break;
    case SDLK_DOWN:
        if (shift)
            c.wave_period = clamped(c.wave_period + 5.0, -400.0, 400.0);
        else
            c.wave_amplitude = clamped(c.wave_amplitude + 5.0, -400.0, 400.0);
        break;
    case SDLK_RIGHT: c.scroll_speed = clamped(c.scroll_speed - 1, 0, 15); break;
    case SDLK_LEFT: c.scroll_speed = clamped(c.scroll_speed + 1, 0, 15); break;
    default: break;
    }
}

void apply_event(Controls& c, const SDL_Event& event, bool& quit)
{
    // Motion under 8 pixels in one event changes nothing, and no remainder is carried over; 20
    // pixels to the right add 2.
    if (event.type == SDL_MOUSEMOTION)
        c.star_speed = clamped(c.star_speed + event.motion.xrel / 8, 20, 100);   // truncates toward zero
    else if (event.type == SDL_KEYDOWN)
        apply_key(c, event.key.keysym, quit);
}
