// usage.cpp -- the intro's --help and --version; neither touches SDL.
#include "shell/usage.h"
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Sorts the command line's words by exact string comparison, in two independent scans that both
// start after the program's name. One finds a request for help or the version, which
// answer_info_option turns into printed text and a return value. The other, read_hack_words, walks
// the words by the stride hack_option_words gives, classifies each with hack_option and parses a
// window's id only once the walk is over. Nothing is kept between calls: results leave through
// return values and the words and fault references.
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

HackOption hack_option(const char* word)
{
    // The second character is read only after a first dash, so an empty word is fine. One dash at
    // most is dropped: --root matches as -root, while ---root becomes --root and matches nothing.
    if (word[0] == '-' && word[1] == '-')
        ++word;   // XScreenSaver 6 writes every option of a hack with two dashes
    if (std::strcmp(word, "-root") == 0)
        return HackOption::root;
    if (std::strcmp(word, "-sound") == 0)
        return HackOption::sound;
    return std::strcmp(word, "-window-id") == 0 ? HackOption::window_id : HackOption::none;
}

int hack_option_words(const char* word)
{
    switch (hack_option(word)) {
    case HackOption::none: return 0;
    case HackOption::window_id: return 2;
    case HackOption::root:
    case HackOption::sound: break;
    }
    return 1;
}

// An X window's id: decimal, or hexadecimal after 0x; the whole text, above 0 and below 2^32.
static bool read_window_id(const char* text, unsigned long& id)
{
    // std::from_chars accepts no 0x prefix even in base 16, so it is stepped over here: 0x1a is
    // parsed as 1a and gives 26.
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = hex ? text + 2 : text;
    const char* last = first + std::strlen(first);
    std::uint32_t value = 0;
    const std::from_chars_result read = std::from_chars(first, last, value, hex ? 16 : 10);
    // Refuses empty text and a bare 0x, signs, spaces and overflow (4294967296) through the error
    // code, and trailing characters as in 12ab through the end pointer. Zero is refused because
    // HackWords uses it for no window. id is written only on success.
    if (first == last || read.ec != std::errc() || read.ptr != last || value == 0)
        return false;
    id = value;
    return true;
}

bool read_hack_words(int argc, const char* const* argv, const char* window_variable, HackWords& words,
                     std::string& fault)
{
    const char* window_id = nullptr;
    // An ordinary word counts 0, so the minimum of 1 keeps the loop moving. The stride of 2 steps
    // over an ID: with -window-id 0x1a -sound, i goes from 1 to 3.
    for (int i = 1; i < argc; i += std::max(1, hack_option_words(argv[i]))) {
        const HackOption option = hack_option(argv[i]);
        words.root = words.root || option == HackOption::root;
        words.sound = words.sound || option == HackOption::sound;
        if (option != HackOption::window_id)
            continue;
        // Without this test, main's null argv[argc] would be taken as the ID and pass for an
        // option not given.
        if (i + 1 >= argc) {
            fault = "-window-id wants a window's id";
            return false;
        }
        // A later -window-id replaces an earlier one.
        window_id = argv[i + 1];
    }
    if (window_id && !read_window_id(window_id, words.window)) {
        fault = std::string("-window-id wants a window's id, decimal or 0x hex, not '") + window_id + "'";
        return false;
    }
    // The variable is parsed only when the command line named no window, so a malformed value
    // cannot spoil an explicit ID. Unset and empty both count as not given and leave words.window
    // as it was.
    if (!window_id && window_variable && *window_variable && !read_window_id(window_variable, words.window)) {
        fault = std::string("XSCREENSAVER_WINDOW holds no window's id: '") + window_variable + "'";
        return false;
    }
    return true;
}

const char* intro_usage()
{
    return "usage: copperline [MODE [DEPTH]]\n"
           "       copperline -root | -window-id ID [-sound]\n"
           "       copperline --help | -h | --version\n"
           "Stars, a bouncing logo, two scrollers and a chiptune, until Escape.\n"
           "  MODE   only its first character counts: 0 opens a 640x480 window,\n"
           "         anything else (or nothing) full screen\n"
           "  DEPTH  full screen only: the colour depth to ask for (15, 16 or 32;\n"
           "         0 or nothing: the desktop's)\n"
           "XScreenSaver's options: the intro draws into a window it did not make and\n"
           "opens none; there it reads no keys or mouse and is silent unless -sound.\n"
           "  -root          the root window (XSCREENSAVER_WINDOW's window when set)\n"
           "  -window-id ID  the window ID, decimal or 0x hex\n"
           "  -sound         play the music there too\n"
           "  Each also with two dashes (--root), as XScreenSaver 6 passes them.\n"
           "  The picture is enlarged by the largest whole factor that fits, centred on\n"
           "  black; a window smaller than 640x480 shows the picture's centre.\n"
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
           "  XSCREENSAVER_WINDOW         the window to draw into, as -window-id\n"
           "Exit status: 0 after Escape, Ctrl+C, SIGTERM or SIGHUP; 1 when no display can be\n"
           "opened or the pictures cannot be set up, 2 for a window ID that names no window,\n"
           "with one line on standard error saying why.\n";
}

int answer_info_option(int argc, const char* const* argv)
{
    // The first match decides: --version --help prints the version alone.
    switch (info_option(argc, argv)) {
    case InfoOption::help: std::fputs(intro_usage(), stdout); return 1;
    case InfoOption::version: std::printf("copperline %s\n", copperline_version); return 1;
    case InfoOption::none: break;
    }
    return 0;
}
