// frame_loop.h -- the program's only loop: events, stars, bar, logo, sine scroller, flip.
#pragma once

// Runs frames, at most frames_per_second a second (pacing.h), until Escape (or a stop signal,
// stop_signals.h). Its events come from a real display, whose first pointer motion only places
// the pointer (is_pointer_placement, controls.h).
void run_frame_loop();

// One frame without pacing: drains the events, draws the four layers, flips. Returns true when the
// frame asked to quit. The frame loop, the capture tool, the web page, the tests and the benchmarks
// all step the intro through this, between start_intro and stop_intro (startup.h).
bool run_frame();

// Set from a signal handler; the frame in progress is finished and the loop returns.
void request_stop();

// Whether the viewer's keys and mouse (and scripted inputs) move the controls; Escape and Alt+Enter
// work either way. On until set; only start_intro sets it, from a kit intro's settings.
void set_viewer_steering(bool steers);

// Whether the display's events reach the intro at all: off, every event is dropped, Escape and
// Alt+Enter too, and only a stop signal ends the loop. On until set; only start_intro sets it, off
// in a window another program made (that program owns the keyboard and the mouse).
void set_viewer_input(bool reads);

// The loop's own memory (a held Enter, a stop request, the pointer placed, the steering, the input) as at program start.
void reset_frame_loop();
