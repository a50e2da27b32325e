// intro_start.cpp -- run_intro's start-up without its frame loop; keep in step with shell/startup.cpp.
#include "bench/intro_start.h"
#include "assets/archive.h"
#include "assets/scene.h"
#include "effects/starfield.h"
#include "music/music.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <csignal>
#include <cstdio>

static void on_stop_signal(int) { request_stop(); }

static int report(const char* what)
{
    std::fprintf(stderr, "intro start-up: %s: %s\n", what, SDL_GetError());
    return 0;
}

// As the intro: no audio device means silence, not a failure.
static void start_music()
{
    if (!open_audio())
        return;
    std::int32_t size = 0;
    const unsigned char* module = archive_fetch("chip-huora.xm", &size);
    if (module)
        play_music(module, size);
}

int start_like_intro(int argc, const char* const* argv)
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_EnableKeyRepeat(100, 20);
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    const CommandLine line = parse_command_line(argc, argv);
    if (!open_display(line.full_screen, screen_width, screen_height, line.requested_depth))
        return report("cannot open a 640x480 display");
    if (!setup_scene())
        return report("cannot build the scene");
    start_music();
    seed_stars();   // the first thing run_frame_loop does
    return 1;
}

void stop_like_intro()
{
    close_music();
    SDL_Quit();
}
