// sdl_core.cpp -- SDL 1.2's start, stop and error text for the page: SDL_Init has nothing to start,
// SDL_Quit puts the events and the video back as a new instance finds them.
#include "web/sdl/SDL.h"
#include "web/sdl/sdl_web.h"
#include <cstdarg>
#include <cstdio>

static char error_text[256];

char* SDL_GetError() { return error_text; }

void SDL_SetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(error_text, sizeof error_text, format, args);
    va_end(args);
}

const SDL_version* SDL_Linked_Version()
{
    static const SDL_version version = {1, 2, 15};
    return &version;
}

int SDL_Init(Uint32) { return 0; }

void SDL_Quit()
{
    sdl_web_quit_video();
    sdl_web_quit_events();
}
