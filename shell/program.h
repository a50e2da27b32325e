// program.h -- the native intro as a program: command line in, exit status out. Only main calls it.
#pragma once

// Usage faults (a window ID that is malformed or names no window) end the program with this.
constexpr int usage_status = 2;

// The whole program: returns the exit status (0; 1 when the display or scene cannot be made;
// usage_status).
int run_intro(int argc, const char* const* argv);
