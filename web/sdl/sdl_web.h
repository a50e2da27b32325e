// sdl_web.h -- what the page adds to the web build's SDL: its key and mouse events, and the clock
// the key repeat counts on; and the events' and the video's parts of SDL_Quit, which only
// sdl_core.cpp calls.
#pragma once
#include "web/sdl/SDL.h"

// A key went down or up in the page; a held key repeats from here on as SDL 1.2 repeats it.
void sdl_web_key(SDLKey sym, SDLMod mod, bool down);

// The pointer moved dx canvas pixels to the right (negative: to the left).
void sdl_web_mouse_motion(int dx);

// Milliseconds on the page's monotonic clock.
double sdl_web_ticks_ms();

// SDL_Quit's part of the events: the queue emptied and no key repeating, as a new SDL_Init finds them.
void sdl_web_quit_events();

// SDL_Quit's part of the video: every surface freed and no screen, as a new SDL_SetVideoMode finds them.
void sdl_web_quit_video();
