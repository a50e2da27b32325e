// frame_loop.h -- the program's only loop: events, stars, bar, logo, sine scroller, flip.
#pragma once

// Runs frames, at most frames_per_second a second (pacing.h), until Escape (or a stop signal,
// stop_signals.h).
void run_frame_loop();

// One frame without pacing: drains the events, draws the four layers, flips. Returns true when the
// frame asked to quit. The frame loop, the capture tool, the tests and the benchmarks all step the
// intro through this, between start_intro and stop_intro (startup.h).
bool run_frame();

// A frame's star step: all stars into the locked star layer, then the layer onto the screen.
void draw_star_layer();

// Set from a signal handler; the frame in progress is finished and the loop returns.
void request_stop();
