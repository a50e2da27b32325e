// startup.h -- the intro as start, frames, stop. The native loop, the capture tool, the web page, the
// benchmarks and the tests all start and stop the intro through these two functions; run_frame
// (frame_loop.h) is the one frame step between them.
#pragma once
#include <cstdint>

// A held key's first repeat comes after the delay, then one every interval.
constexpr int key_repeat_delay_ms = 100;
constexpr int key_repeat_interval_ms = 20;

// How the intro is started: from the command line, or set by a front end that is not the program.
struct IntroSetup {
    bool full_screen = true;
    std::int32_t requested_depth = 0;   // 0: the display's current depth
    bool with_music = true;             // open SDL's audio and play the song (silent if it cannot)
    // A window another program made (an X window id, 0 for none) and its size in pixels: the intro
    // draws into it through SDL_WINDOWID, enlarged, opens no window and reads no input.
    unsigned long host_window = 0;
    int host_width = 0, host_height = 0;
};

// The command line: MODE's first character '0' gives a window; DEPTH is read in full screen only.
// XScreenSaver's options (usage.h) are passed over: MODE and DEPTH are the other words, in order.
IntroSetup parse_command_line(int argc, const char* const* argv);

// SDL's video, key repeat, the display, the scene, the music when asked for, and the seeded stars.
// 1 when the first frame can run; 0 with what_failed naming the step (SDL_GetError() says why).
// The caller chooses the SDL drivers first.
int start_intro(const IntroSetup& setup, const char*& what_failed);

// Stops the music, frees the scene, closes SDL and puts every effect, the controls and the random
// source back to their start; also right after a failed start_intro. A start_intro after it shows
// the same frames as the first.
void stop_intro();
