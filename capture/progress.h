// progress.h -- the capture's progress on standard error: on a terminal a bar redrawn in place;
// anywhere else (a pipe, a log) one plain line every few seconds and a last line, never a '\r'.
// The time left is shown once a second of frames has set the rate, and follows the recent rate.
#pragma once
#include <cstdint>

constexpr int rate_samples = 16;

struct Progress {
    bool terminal = false;   // standard error is a terminal: redraw one line
    bool quiet = false;      // --quiet: nothing at all
    std::int64_t total_frames = 0;
    std::int64_t start_ns = 0;        // steady clock at the first frame
    std::int64_t last_shown_ns = 0;   // when a line was last drawn or printed
    bool drawn = false;               // a bar is on the terminal's line
    // (time, frames) a quarter of a second apart, the newest at sample_count - 1 (mod rate_samples)
    std::int64_t sample_ns[rate_samples] = {};
    std::int64_t sample_frames[rate_samples] = {};
    int sample_count = 0;
};

Progress start_progress(std::int64_t total_frames, bool quiet);

// Records frames_done; redraws or prints when it is time.
void show_progress(Progress& progress, std::int64_t frames_done);

// The last state: ends the bar's line, or prints the last plain line.
void end_progress(Progress& progress, std::int64_t frames_done);

// Ends the bar's line without a last state, before an error is printed.
void break_progress(Progress& progress);
