// soak.cpp -- a million frames of the real scene, headless and unpaced, with the scroller's growing
// counters started near the top of their 32-bit range: it must not crash, must not draw a sanitizer
// report, and must use no more memory at the end than after its first thousand frames.
//
//   soak [FRAMES [DEPTH]]   defaults: 1000000 frames at 32 bits
#include "assets/scene.h"
#include "base/display.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/viewer_events.h"
#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

constexpr long baseline_frame = 1000;     // by now every surface and table has been touched once
constexpr long rss_margin_kb = 2048;      // page-level noise; a per-frame leak of even 8 bytes is more
constexpr long control_interval = 4096;   // frames between two simulated key presses
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

// The phase gains 2 + scroll_speed a frame (about 5 under the key cycle below); starting it twice
// the run's frames below INT32_MAX puts the wrap near 40% of any run, so the run sees the wave just
// below the limit and after the wrap.
constexpr long phase_headroom_per_frame = 2;

static int fail(const char* what)
{
    const char* reason = SDL_GetError();
    std::fprintf(stderr, "soak: %s%s%s\n", what, reason && *reason ? ": " : "", reason ? reason : "");
    return 1;
}

// Resident set size in kB from /proc/self/status; -1 when it cannot be read.
static long resident_kb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (kb < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

static void push_key(SDLKey key, SDLMod mod)
{
    SDL_Event event = key_press(key, mod);
    SDL_PushEvent(&event);
}

static void push_mouse_motion(Sint16 xrel)
{
    SDL_Event event = mouse_motion(xrel);
    SDL_PushEvent(&event);
}

// A fixed cycle of the viewer's inputs that returns to where it started: faster and slower text,
// a higher and lower wave, a longer and shorter period, the tangent on and off, faster and slower
// stars. The wave with the tangent runs through its poles for thousands of frames at a time.
static void simulate_viewer(long frame)
{
    if (frame % control_interval != 0)
        return;
    switch ((frame / control_interval) % 12) {
    case 0: push_key(SDLK_LEFT, KMOD_NONE); break;
    case 1: push_key(SDLK_LEFT, KMOD_NONE); break;
    case 2: push_key(SDLK_SPACE, KMOD_NONE); break;
    case 3: push_key(SDLK_DOWN, KMOD_NONE); break;
    case 4: push_key(SDLK_UP, KMOD_LSHIFT); break;
    case 5: push_mouse_motion(400); break;
    case 6: push_key(SDLK_RIGHT, KMOD_NONE); break;
    case 7: push_key(SDLK_SPACE, KMOD_NONE); break;
    case 8: push_key(SDLK_UP, KMOD_NONE); break;
    case 9: push_key(SDLK_DOWN, KMOD_LSHIFT); break;
    case 10: push_mouse_motion(-400); break;
    default: push_key(SDLK_RIGHT, KMOD_NONE); break;
    }
}

static int start_scene(int depth, long frames)
{
    // Headless whoever starts the soak: this program only ever draws into the dummy display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IntroSetup setup;
    setup.full_screen = false;
    setup.requested_depth = depth;
    setup.with_music = false;
    const char* what_failed = "";
    if (!start_intro(setup, what_failed))
        return fail(what_failed);
    // SDL turns these into SDL_QUIT, which a frame ignores; Ctrl+C and a test timeout must end the soak.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sine_scroll().phase_base = std::int32_t(int32_max - phase_headroom_per_frame * frames);
    sine_scroll().copper_frame = int32_max;
    return 0;
}

static int run_frames(long frames, long& baseline_kb)
{
    for (long frame = 1; frame <= frames; ++frame) {
        simulate_viewer(frame);
        if (run_frame())
            return fail("a frame asked to quit");
        if (frame == baseline_frame)
            baseline_kb = resident_kb();
    }
    return 0;
}

int main(int argc, char** argv)
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int depth = argc > 2 ? std::atoi(argv[2]) : 32;
    if (frames < baseline_frame || frames > 100000000)
        return fail("give 1000 to 100,000,000 frames");
    if (start_scene(depth, frames) != 0)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    long baseline_kb = -1;
    if (run_frames(frames, baseline_kb) != 0)
        return 1;
    const long end_kb = resident_kb();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %ld frames at %d bits in %.0f s; VmRSS %ld kB after frame %ld, %ld kB at the end; "
                "phase_base %d, copper_frame %d\n",
                frames, display_format.depth, seconds, baseline_kb, baseline_frame, end_kb, sine_scroll().phase_base,
                sine_scroll().copper_frame);
    if (baseline_kb < 0 || end_kb < 0)
        return fail("cannot read VmRSS from /proc/self/status");
    if (end_kb - baseline_kb > rss_margin_kb)
        return fail("memory grew during the run");
    SDL_Quit();
    return 0;
}
