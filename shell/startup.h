// startup.h -- the command line and the straight start-up and shutdown sequence.
#pragma once
#include <cstdint>

struct CommandLine {
    bool full_screen = true;
    std::int32_t requested_depth = 0;   // 0: the display's current depth
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The whole program: returns the exit status (0, or 1 when the display or scene cannot be made).
int run_intro(int argc, const char* const* argv);
