// commands.h -- the kit's commands; each prints its own lines and returns the exit status.
#pragma once
#include <string>

// Writes the built-in intro's sources into a new (or empty) folder: PNG pictures, UTF-8 texts,
// music.xm and README.txt. 0, or 1 with one line when the folder cannot be made or written.
int kit_new(const std::string& folder);

// Prints every problem, one a line, then a closing line; 0 when the folder builds, else 1.
int kit_check(const std::string& folder);

// Checks, then writes output: the engine beside this program with the folder's archive attached.
// Nothing is written when a check fails (1) or the engine cannot be read (1). A stop signal while it
// writes leaves nothing behind either (1); the caller then ends by it (end_by_caught_signal).
int kit_build(const std::string& folder, const std::string& output);

// Checks, then writes the web page make web builds into a new (or empty) folder, the folder's
// archive beside it. Nothing is written when a check fails or the page is not built (1).
int kit_build_web(const std::string& folder, const std::string& output);

// Checks, then writes output: the intro in one HTML file that plays from file:// (one_file.h),
// made from the page make web builds. Nothing is written when a check fails, the page is not built
// or output is not a file the kit may replace (1).
int kit_build_html(const std::string& folder, const std::string& output);
