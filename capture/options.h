// options.h -- the capture tool's command line and its scripted viewer inputs; only
// parse_capture_options fills a CaptureOptions.
#pragma once
#include "shell/pacing.h"
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr int capture_fps = frames_per_second;   // one video frame per intro frame
constexpr int max_inputs_per_frame = 100;   // SDL's event queue holds 128; leave it room

// One event the viewer would have caused, pushed before run_frame of its frame.
struct ScriptedInput {
    std::int64_t frame;   // 0-based video frame; frame n is shown at n / capture_fps seconds
    SDL_Event event;      // a key press or a mouse motion, as the intro's controls read them
};

struct CaptureOptions {
    std::string output;                 // MP4 file or frame folder; empty: the default for the kind
    bool frames_only = false;           // --frames-only: PNG frames and a WAV file
    double seconds = 0.0;               // 0: one pass of the song
    std::int32_t depth = 32;            // 16 or 32, the display depth the frames are drawn at
    std::vector<ScriptedInput> inputs;  // sorted by frame; the order given is kept within a frame
    bool help = false;                  // --help: print the usage and do nothing else
    bool version = false;               // --version: print the version and do nothing else
};

// True when the output names an MP4 file (ends in .mp4, any case): MP4 was asked for explicitly.
bool names_mp4(const std::string& output);

// Parses argv[1..]; 1 on success, 0 with a one-line reason in error (no program name, no newline).
int parse_capture_options(int argc, const char* const* argv, CaptureOptions& options, std::string& error);

// Parses one input entry, FRAME[-LAST]:key:NAME or FRAME[-LAST]:mouse:DX, appending one event per
// frame of the range; 1 on success, 0 with a reason in error.
int parse_input_entry(const std::string& entry, std::vector<ScriptedInput>& inputs, std::string& error);

// The usage text, several lines, for --help and after a bad option.
const char* capture_usage();
