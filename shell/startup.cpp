// startup.cpp -- start-up and shutdown as one straight sequence.
#include "shell/startup.h"
#include "assets/archive.h"
#include "assets/scene.h"
#include "music/music.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine line;
    if (argc > 1 && argv[1][0] == '0')
        line.full_screen = false;
    if (argc > 2 && line.full_screen)
        line.requested_depth = std::int32_t(std::atol(argv[2]));
    return line;
}

static void on_stop_signal(int) { request_stop(); }

// SDL turns SIGINT and SIGTERM into SDL_QUIT, which the intro ignores; ours end it cleanly instead.
static void install_stop_signals()
{
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
}

static int report(const char* what)
{
    const char* reason = SDL_GetError();
    std::fprintf(stderr, "copperline: %s: %s\n", what, reason && *reason ? reason : "unknown error");
    return 1;
}

static void start_music()
{
    if (!open_audio())
        return;   // no device: the intro runs silently
    std::int32_t size = 0;
    const unsigned char* module = archive_fetch("chip-huora.xm", &size);
    if (module)
        play_music(module, size);
}

int run_intro(int argc, const char* const* argv)
{
    SDL_Init(SDL_INIT_VIDEO);   // a failure shows as the display failing below
    SDL_EnableKeyRepeat(100, 20);
    install_stop_signals();
    const CommandLine line = parse_command_line(argc, argv);

    int status = 0;
    if (!open_display(line.full_screen, screen_width, screen_height, line.requested_depth)) {
        status = report("cannot open a 640x480 display");
    } else if (!setup_scene()) {
        status = report("cannot build the scene");
    } else {
        start_music();
        run_frame_loop();
    }
    close_music();
    SDL_Quit();
    return status;
}
