// intro_start.h -- the intro's start-up and shutdown, step for step as run_intro does them, for the
// start-up and memory benchmarks; they drive the frames themselves, with run_frame.
#pragma once

// Everything run_intro does before its first frame, for the same command line: SDL, key repeat, the
// stop signals, the display, the scene, the music and the seeded stars. 1 on success; 0 after one
// line on stderr naming the step that failed. The caller has chosen the SDL drivers already.
int start_like_intro(int argc, const char* const* argv);

// What run_intro does after its frame loop.
void stop_like_intro();
