// startup.cpp -- start-up and shutdown as one straight sequence.
#include "shell/startup.h"
#include "assets/archive.h"
#include "assets/scene.h"
#include "effects/starfield.h"
#include "music/music.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include "shell/stop_signals.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

IntroSetup parse_command_line(int argc, const char* const* argv)
{
    IntroSetup setup;
    if (argc > 1 && argv[1][0] == '0')
        setup.full_screen = false;
    if (argc > 2 && setup.full_screen)
        setup.requested_depth = std::int32_t(std::atol(argv[2]));
    return setup;
}

static void start_music()
{
    if (!open_audio())
        return;   // no device: the intro runs silently
    const char* name = "chip-huora.xm";
    const bool from_disk = !archive_holds(name);
    std::int32_t size = 0;
    unsigned char* module = archive_fetch_optional(name, &size);
    if (module)
        play_music(module, size);
    if (from_disk)
        std::free(module);   // libopenmpt keeps its own copy; embedded bytes are never released
}

int start_intro(const IntroSetup& setup, const char*& what_failed)
{
    if (!init_video()) {
        what_failed = "cannot open a 640x480 display";
        return 0;
    }
    SDL_EnableKeyRepeat(key_repeat_delay_ms, key_repeat_interval_ms);
    if (!open_display(setup.full_screen, screen_width, screen_height, setup.requested_depth)) {
        what_failed = "cannot open a 640x480 display";
        return 0;
    }
    if (!setup_scene()) {
        what_failed = "cannot build the scene";
        return 0;
    }
    if (setup.with_music)
        start_music();
    seed_stars();   // the random source's first draws, before any frame
    return 1;
}

void stop_intro()
{
    close_music();
    SDL_Quit();
}

int run_intro(int argc, const char* const* argv)
{
    install_stop_signals();
    const char* what_failed = "";
    int status = 0;
    if (start_intro(parse_command_line(argc, argv), what_failed)) {
        run_frame_loop();
    } else {
        const char* reason = SDL_GetError();
        std::fprintf(stderr, "copperline: %s: %s\n", what_failed, reason && *reason ? reason : "unknown error");
        status = 1;
    }
    stop_intro();
    disarm_stop_watchdog();
    return status;
}
