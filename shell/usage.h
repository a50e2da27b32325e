// usage.h -- --help and --version, the only words on the intro's command line that are options.
#pragma once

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
