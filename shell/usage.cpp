// usage.cpp -- the intro's --help and --version; neither touches SDL.
#include "shell/usage.h"
#include <cstdio>
#include <cstring>

// Looks through the arguments for a request for help or version text and prints the answer.
// answer_info_option acts on the first match that info_option finds, so "--version --help" prints
// only the version. Its 1 or 0 tells the caller whether anything was printed. Matching is on whole
// words from argv[1] onwards, so "--helpme" counts as no option, and an empty command line gives
// none.
InfoOption info_option(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return InfoOption::help;
        if (std::strcmp(argv[i], "--version") == 0)
            return InfoOption::version;
    }
    return InfoOption::none;
}

const char* intro_usage()
{
    // Adjacent literals join into one string with static storage, so the caller must not free it.
    // The MODE and DEPTH lines describe what parse_command_line does and have to change with it.
    return "usage: copperline [MODE [DEPTH]]\n"
           "       copperline --help | -h | --version\n"
           "Stars, a bouncing logo, two scrollers and a chiptune, until Escape.\n"
           "  MODE   only its first character counts: 0 opens a 640x480 window,\n"
           "         anything else (or nothing) full screen\n"
           "  DEPTH  full screen only: the colour depth to ask for (15, 16 or 32;\n"
           "         0 or nothing: the desktop's)\n"
           "Controls:\n"
           "  Left / Right            big scroller faster / slower\n"
           "  Down / Up               wave higher / lower\n"
           "  Shift+Down / Shift+Up   wave period longer / shorter\n"
           "  Space                   tangent term on / off\n"
           "  moving the mouse        left: stars slower, right: faster\n"
           "  Alt+Enter               window / full screen, where the video driver can\n"
           "  Escape                  quit (the window's close button does not)\n"
           "Environment:\n"
           "  DISPLAY                     the X display to open\n"
           "  SDL_VIDEODRIVER             SDL's video driver; text mode (aalib, caca) only when named\n"
           "  SDL_AUDIODRIVER             SDL's sound driver; dummy runs silent\n"
           "  SDL12COMPAT_WINDOW_SCALING  on sdl12-compat: enlarges the window, e.g. 2\n"
           "Exit status: 0 after Escape, Ctrl+C, SIGTERM or SIGHUP; 1 when no display can be\n"
           "opened or the pictures cannot be set up, with one line on standard error saying why.\n";
}

int answer_info_option(int argc, const char* const* argv)
{
    switch (info_option(argc, argv)) {
    // fputs adds no newline, so the text carries its own last one.
    case InfoOption::help: std::fputs(intro_usage(), stdout); return 1;
    case InfoOption::version: std::printf("copperline %s\n", copperline_version); return 1;
    case InfoOption::none: break;
    }
    return 0;
}
