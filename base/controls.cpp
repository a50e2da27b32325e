// controls.cpp -- the viewer's keys and mouse acting on Controls.
#include "base/controls.h"

// Turns SDL events into bounded changes of the Controls passed in. apply_event handles mouse
// motion itself and hands key presses to apply_key. The two predicates touch no Controls; they
// classify an event against a flag the caller must keep between calls.
Controls controls;

static double clamped(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
static std::int32_t clamped(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

static void apply_key(Controls& c, const SDL_keysym& key, bool& quit)
{
    const bool shift = (key.mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    switch (key.sym) {
    case SDLK_ESCAPE: quit = true; break;
    case SDLK_SPACE: c.tan_wave ^= 1; break;
    case SDLK_UP:
    case SDLK_DOWN: {
        double& wave = shift ? c.wave_period : c.wave_amplitude;
        // Up lowers the value: an amplitude of 110 becomes 105, and at -400 it stays there.
        const double step = key.sym == SDLK_UP ? -wave_step : wave_step;
        wave = clamped(wave + step, -wave_limit, wave_limit);
        break;
    }
    case SDLK_RIGHT: c.scroll_speed = clamped(c.scroll_speed - scroll_step, 0, fastest_scroll); break;
    case SDLK_LEFT: c.scroll_speed = clamped(c.scroll_speed + scroll_step, 0, fastest_scroll); break;
    default: break;
    }
}

void apply_event(Controls& c, const SDL_Event& event, bool& quit)
{
    if (event.type == SDL_MOUSEMOTION) {
        // Each event's remainder is dropped: 7 pixels change nothing, -20 give -2.
        const std::int32_t change = event.motion.xrel / mouse_per_star_speed;   // truncates toward zero
        c.star_speed = clamped(c.star_speed + change, slowest_stars, fastest_stars);
    } else if (event.type == SDL_KEYDOWN) {
        apply_key(c, event.key.keysym, quit);
    }
}

bool is_pointer_placement(const SDL_Event& event, bool& pointer_placed)
{
    if (event.type != SDL_MOUSEMOTION || pointer_placed)
        return false;
    pointer_placed = true;
    return true;
}

static bool is_enter(SDLKey sym) { return sym == SDLK_RETURN || sym == SDLK_KP_ENTER; }

bool is_full_screen_toggle(const SDL_Event& event, bool& enter_held)
{
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || !is_enter(event.key.keysym.sym))
        return false;
    // Read before the flag is overwritten, so a key repeat finds it already set and returns false.
    // Enter pressed without Alt sets it too, so adding Alt during the hold does not toggle.
    const bool was_held = enter_held;
    enter_held = event.type == SDL_KEYDOWN;
    return enter_held && !was_held && (event.key.keysym.mod & KMOD_ALT) != 0;
}
