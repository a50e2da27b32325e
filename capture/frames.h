// frames.h -- the intro's frames, run off-screen: the same start-up and frames as the intro, and the
// screen read back as RGB after each flip.
#pragma once
#include "base/display.h"
#include <cstddef>
#include <cstdint>

constexpr std::size_t rgb_frame_bytes = std::size_t(screen_width) * screen_height * 3;   // rgb24, top down

// The intro's start-up on the dummy video driver, full screen at the depth and without SDL's audio.
// 1 on success; 0 with SDL_GetError() saying why, what in what_failed.
int start_capture_frames(int depth, const char*& what_failed);

// The screen's pixels as they lie in the display format, rows packed top down: raw_frame_bytes().
std::size_t raw_frame_bytes();
void read_screen_raw(unsigned char* out);

// True for the common 8-8-8 layout in 32-bit words, which ffmpeg calls "bgr0".
bool bgr0_pixels();

// ffmpeg's name for that layout ("bgr0", "rgb565le", "rgb555le"), or null for one it has no name for.
const char* raw_pixel_format();

// A raw frame to rgb24 in out (rgb_frame_bytes). Channels widen as SDL_GetRGB widens them, so a full
// 5- or 6-bit channel reads 255. Only reads display_format, so any thread may call it.
void raw_to_rgb24(const unsigned char* raw, unsigned char* out);
void raw_row_to_rgb24(const unsigned char* raw, int y, unsigned char* out);   // one row, screen_width pixels

void stop_capture_frames();   // stop_intro
