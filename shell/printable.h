// printable.h -- text from outside (file and folder names, script entries, ffmpeg's own lines) made
// fit for the programs' one-line messages on standard error.
#pragma once
#include <string>

// The text with each control character (0x00-0x1F, 0x7F) written as \xNN: a NUL would end the
// message early, a newline would split it, and an escape sequence would steer the terminal.
std::string printable(const std::string& text);
