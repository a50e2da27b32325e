// capture.h -- one capture from start to end: choose the output, open it, run the frames with their
// sound, close it. Reports its own failures, one line each on standard error.
#pragma once
#include "capture/options.h"

// Runs the capture the options describe; returns the exit status (0, or 1 when the output cannot be
// written, ffmpeg is missing for an MP4, or the display, scene or song cannot be made).
int run_capture(const CaptureOptions& options);
