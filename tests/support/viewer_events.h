// viewer_events.h -- the events a viewer's keys and mouse make, as SDL delivers them to apply_event.
// Header only, so the soak (which has no test main) shares it with the tests.
#pragma once
#include <SDL.h>

inline SDL_Event key_press(SDLKey sym, SDLMod mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event key_release(SDLKey sym, SDLMod mod = KMOD_NONE)
{
    SDL_Event e = key_press(sym, mod);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

inline SDL_Event mouse_motion(int dx, int dy = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = Sint16(dx);
    e.motion.yrel = Sint16(dy);
    return e;
}

// A key press (mod applies) or, for SDLK_UNKNOWN, a mouse motion of dx: the form of the input tables.
inline SDL_Event key_or_motion(SDLKey sym, SDLMod mod, int dx)
{
    return sym == SDLK_UNKNOWN ? mouse_motion(dx) : key_press(sym, mod);
}
