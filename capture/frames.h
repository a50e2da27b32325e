// frames.h -- the intro's frames, run off-screen: the same start-up and run_frame as the intro, with
// scripted inputs pushed before each frame and the screen read back as RGB after each flip.
#pragma once
#include "capture/options.h"
#include "shell/display.h"
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t rgb_frame_bytes = std::size_t(screen_width) * screen_height * 3;   // rgb24, top down

// The intro's start-up on the dummy video driver, full screen at the depth and without SDL's audio.
// 1 on success; 0 with SDL_GetError() saying why, what in what_failed.
int start_capture_frames(int depth, const char*& what_failed);

// Where the next scripted input waits; advanced by run_capture_frame only.
struct InputCursor {
    std::size_t next = 0;   // index into the sorted input list
};

// Pushes the inputs of this frame (inputs of earlier frames not yet pushed go first, in order),
// runs the intro's frame and returns true when it asked to quit. Frames must come in order from 0.
bool run_capture_frame(const std::vector<ScriptedInput>& inputs, InputCursor& cursor, std::int64_t frame);

// Converts the screen, in the captured display format, to rgb24 in out (rgb_frame_bytes). Channels
// widen as SDL_GetRGB widens them, so a full 5- or 6-bit channel reads 255.
void read_screen_rgb(unsigned char* out);

void stop_capture_frames();   // stop_intro
