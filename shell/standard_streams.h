// standard_streams.h -- descriptors 0, 1 and 2 for both programs: made sure of before anything else
// opens a file, and standard output's last write checked. Only the programs' main functions call these.
#pragma once

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Without it the first file, pipe or
// X connection opened would get the number, and every later write to standard error would land in it.
void open_standard_streams();

// Flushes standard output after --help or --version; 0 when everything reached it, else 1 after
// one line on standard error naming the program ("copperline: cannot write ...: No space left").
int finish_standard_output(const char* program);
