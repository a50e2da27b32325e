// progress.h -- the capture's progress bar on standard error: frames done, frames per second, time left.
#pragma once
#include <cstdint>

struct Progress {
    std::int64_t total_frames = 0;
    std::int64_t start_ns = 0;       // steady clock at the first frame
    std::int64_t last_shown_ns = 0;  // when the bar was last redrawn
};

Progress start_progress(std::int64_t total_frames);

// Redraws the bar in place at most five times a second, and always for the last frame.
void show_progress(Progress& progress, std::int64_t frames_done);

// Draws the final state and ends the bar's line.
void end_progress(Progress& progress, std::int64_t frames_done);
