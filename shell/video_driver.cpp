// video_driver.cpp -- chooses SDL's video driver when the viewer has not named one.
#include "shell/video_driver.h"
#include <SDL.h>
#include <cstdlib>

// Left to choose, SDL 1.2 ends its list of drivers with the text-mode ones (aalib, libcaca), which
// take over the terminal as they start, and sdl12-compat ends SDL 2's list with its off-screen
// driver, which shows nothing. So the drivers that show a picture are asked for by name, in the
// libraries' own order: classic SDL 1.2 one by one; SDL 2 takes a list, and under sdl12-compat a
// failed SDL_Init leaves the next one reporting success without a driver, so it gets one try.
static const char* const classic_drivers[] = {"x11", "dga", "fbcon", "directfb", "svgalib", "ggi"};

static bool sdl12_compat()   // it reports 1.2.50 or later
{
    const SDL_version* linked = SDL_Linked_Version();
    return linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

// Without XDG_RUNTIME_DIR Wayland cannot connect, and libwayland would say so on standard error.
static const char* compat_drivers() { return std::getenv("XDG_RUNTIME_DIR") ? "x11,wayland,kmsdrm" : "x11,kmsdrm"; }

static int init_named_driver(const char* names)
{
    setenv("SDL_VIDEODRIVER", names, 1);
    const int ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    unsetenv("SDL_VIDEODRIVER");
    return ok;
}

static int init_display_driver()
{
    if (sdl12_compat())
        return init_named_driver(compat_drivers());
    for (const char* d : classic_drivers)
        if (init_named_driver(d))
            return 1;
    return 0;
}

int init_video()
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named)
        return SDL_Init(SDL_INIT_VIDEO) == 0;
    if (init_display_driver())
        return 1;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        SDL_SetError("DISPLAY is not set");
    else
        SDL_SetError("no display answers at DISPLAY=%s", display);
    return 0;
}
