// options.h -- the capture tool's command line and its scripted viewer inputs; only
// parse_capture_options fills a CaptureOptions.
#pragma once
#include "base/pacing.h"
#include "shell/scripted_input.h"
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr int capture_fps = frames_per_second;   // one video frame per intro frame
constexpr long max_script_bytes = 1024 * 1024;   // an input script larger than this is a mistake

// What the capture writes, chosen by the output's extension (or --frames-only).
enum class OutputKind { mp4, mkv, webm, gif, frames };

struct CaptureOptions {
    std::string output;                  // video file or frame folder; empty: the default for the kind
    OutputKind kind = OutputKind::mp4;   // from the output's extension; frames for --frames-only
    bool frames_only = false;            // --frames-only: PNG frames and a WAV file
    double seconds = 0.0;                // 0: one pass of the song
    double start_seconds = 0.0;          // --start: frames before it are drawn but not written
    std::int32_t depth = 32;             // 16 or 32, the display depth the frames are drawn at
    std::int32_t scale = 1;              // 1..4, nearest-neighbour enlargement of every frame
    std::int32_t crf = -1;               // -1: the kind's default quality
    bool lossless = false;               // frames that decode to exactly the drawn pixels
    bool quiet = false;                  // nothing on standard error but errors
    bool force = false;                  // --frames-only: clear this tool's earlier frames first
    std::vector<ScriptedInput> inputs;   // in the order given
    std::string assets;                  // --assets: a kit folder whose intro is captured instead
    bool help = false;                   // --help: print the usage and do nothing else
    bool version = false;                // --version: print the version and do nothing else
};

// The kind an output path names by its extension (any case); false when it names none we write.
bool output_kind_of(const std::string& output, OutputKind& kind);

// Parses argv[1..]; 1 on success, 0 with a one-line reason in error (no program name, no newline).
int parse_capture_options(int argc, const char* const* argv, CaptureOptions& options, std::string& error);

// The usage text, several lines, for --help and after a bad option.
const char* capture_usage();
