// capture.h -- one capture from start to end: choose the output, open it, run the frames with their
// sound, close it. Reports its own failures, one line each on standard error.
#pragma once
#include "capture/options.h"

// Runs the capture the options describe; returns the exit status: 0; 1 when the output cannot be
// written, ffmpeg is missing, fails or hangs, a thread cannot start, or the display, scene or song
// cannot be made; 130, 143 or 129 after SIGINT, SIGTERM or SIGHUP, with the frames drawn so far
// finished into the output.
int run_capture(const CaptureOptions& options);
