// usage.h -- the intro's options: --help and --version, and XScreenSaver's -root, -window-id ID and
// -sound; every other word on the command line is MODE or DEPTH.
#pragma once
#include <string>

extern const char copperline_version[];   // "1.0.0"; CMake's project version is its only source

enum class InfoOption { none, help, version };

// The first argument that is exactly "--help", "-h" or "--version"; any other word keeps its
// meaning as MODE or DEPTH.
InfoOption info_option(int argc, const char* const* argv);

// What --help prints: arguments, controls, environment, exit status.
const char* intro_usage();

// Prints the usage or "copperline VERSION" to standard output; 1 when an option was answered,
// 0 when the intro should start.
int answer_info_option(int argc, const char* const* argv);

// XScreenSaver's conventions: with a window given, the intro draws into it and opens none of its own.
struct HackWords {
    bool root = false;          // -root: the root window, or XSCREENSAVER_WINDOW's when it is set
    bool sound = false;         // -sound: the music plays in a given window too
    unsigned long window = 0;   // -window-id's, else XSCREENSAVER_WINDOW's; 0 when neither is given
};

// Which of XScreenSaver's options word is, with one dash or two (--root, as XScreenSaver 6 passes
// it, is -root).
enum class HackOption { none, root, sound, window_id };
HackOption hack_option(const char* word);

// How many words an option that starts with word takes: 1 for -root and -sound, 2 for -window-id
// (with its ID), 0 for a word that is none of XScreenSaver's options.
int hack_option_words(const char* word);

// Reads -root, -sound and -window-id ID from the command line and window_variable (the value of
// XSCREENSAVER_WINDOW, or null). An ID is decimal or 0x hex, above 0 and below 2^32. 1 when every
// one is well formed; 0 with fault saying which is not (the program then ends with status 2).
bool read_hack_words(int argc, const char* const* argv, const char* window_variable, HackWords& words,
                     std::string& fault);
