// program.cpp -- the native intro's run: its own window, or one another program made.
#include "shell/program.h"
#include "shell/frame_loop.h"
#include "shell/host_window.h"
#include "shell/startup.h"
#include "shell/stop_signals.h"
#include "shell/usage.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>

static std::string no_display()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display ? std::string("no display answers at DISPLAY=") + display : "DISPLAY is not set";
}

// The window XScreenSaver's options name, measured into setup. 0 for none given or one found;
// else the exit status, with fault: 1 when no display answers, usage_status for no such window.
static int find_host_window(const HackWords& words, IntroSetup& setup, std::string& fault)
{
    if (words.window == 0 && !words.root)
        return 0;
    const unsigned long window = words.window ? words.window : root_window();
    int width = 0, height = 0;
    if (window != 0 && host_window_size(window, width, height)) {
        setup.host_window = window;
        setup.host_width = width;
        setup.host_height = height;
        setup.with_music = words.sound;   // XScreenSaver's hacks are silent unless asked
        return 0;
    }
    if (root_window() == 0) {
        fault = "cannot open a display: " + no_display();
        return 1;
    }
    char id[24];
    std::snprintf(id, sizeof id, "0x%lx", window);
    fault = std::string("no window ") + id + " on the display";
    return usage_status;
}

// The command line as start_intro takes it: 0, or the exit status after one line saying why not.
static int read_setup(int argc, const char* const* argv, IntroSetup& setup)
{
    HackWords words;
    std::string fault;
    int status = usage_status;
    if (read_hack_words(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), words, fault)) {
        setup = parse_command_line(argc, argv);
        status = find_host_window(words, setup, fault);
    }
    if (status != 0)
        std::fprintf(stderr, "copperline: %s\n", fault.c_str());
    return status;
}

static void run_frames(const IntroSetup& setup)
{
    if (setup.host_window)
        run_hosted_frame_loop(setup.host_window);
    else
        run_frame_loop();
}

int run_intro(int argc, const char* const* argv)
{
    IntroSetup setup;
    int status = read_setup(argc, argv, setup);
    if (status != 0) {
        close_host_display();
        return status;
    }
    if (setup.host_window)
        note_host_colormap(setup.host_window);
    install_stop_signals();
    const char* what_failed = "";
    if (start_intro(setup, what_failed)) {
        run_frames(setup);
    } else {
        const char* reason = SDL_GetError();
        std::fprintf(stderr, "copperline: %s: %s\n", what_failed, reason && *reason ? reason : "unknown error");
        status = 1;
    }
    stop_intro();
    if (setup.host_window)
        restore_host_colormap(setup.host_window);
    close_host_display();
    disarm_stop_watchdog();
    return status;
}
