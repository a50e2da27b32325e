// pinned_shows.cpp -- the show, its digests and the viewer who touches every control in ten seconds.
#include "tests/support/pinned_shows.h"
#include "base/display.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/viewer_events.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

// Plays the intro frame by frame, folds each screen into a running hash and compares that hash at
// checkpoints with digests read from a text file. run_show starts the intro, queues the viewer's
// inputs when asked and writes the checkpoint lines; expect_pinned looks each line up by its key.
// The hash is not restarted within a show, so a changed frame carries into the checkpoints after
// it.
const char* const digest_file = COPPERLINE_SOURCE_DIR "/tests/data/pinned_frames.txt";

namespace {

// 600 frames with a checkpoint every 60 give ten lines a run, numbered 60 to 600. Changing either
// constant changes which keys are looked up.
constexpr int pinned_frame_count = 600;
constexpr int checkpoint_every = 60;
// A viewer who touches every control within the first ten seconds.
struct Press {
    // Both ends are included: 80 to 119 gives 40 presses, and equal ends give one.
    int first, last;   // frames; one event before each of them
    SDLKey sym;        // SDLK_UNKNOWN: a mouse motion of dx
    SDLMod mod;
    int dx;
};
const Press viewer[] = {
    {30, 34, SDLK_LEFT, KMOD_NONE, 0},        {80, 119, SDLK_DOWN, KMOD_NONE, 0},
    {150, 150, SDLK_SPACE, KMOD_NONE, 0},     {200, 239, SDLK_DOWN, KMOD_LSHIFT, 0},
    {260, 267, SDLK_UNKNOWN, KMOD_NONE, 80},  {300, 339, SDLK_UP, KMOD_NONE, 0},
    {360, 399, SDLK_UP, KMOD_RSHIFT, 0},      {420, 420, SDLK_SPACE, KMOD_NONE, 0},
    {450, 457, SDLK_UNKNOWN, KMOD_NONE, -80}, {480, 500, SDLK_RIGHT, KMOD_NONE, 0},
    {520, 599, SDLK_UP, KMOD_NONE, 0},
};

void push_viewer_inputs(int frame)
{
    // The table's ranges do not overlap, so a frame gets at most one event.
    for (const Press& p : viewer) {
        if (frame < p.first || frame > p.last)
            continue;
        SDL_Event e = key_or_motion(p.sym, p.mod, p.dx);
        SDL_PushEvent(&e);
    }
}

std::string hex(std::uint64_t v)
{
    // Sixteen digits and the terminating zero. The padding keeps leading zeros, as digests are
    // compared as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)v);
    return text;
}

std::map<std::string, std::string> read_digests()
{
    std::map<std::string, std::string> digests;
    std::ifstream in(digest_file);
    std::string key, value;
    // A file that cannot be opened leaves the map empty, so the first lookup fails; a repeated key
    // keeps its last value.
    while (in >> key >> value)
        digests[key] = value;
    return digests;
}

}   // namespace

std::uint64_t fold_screen(std::uint64_t hash)
{
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const std::uint8_t*>(screen->pixels);
    // Counts only the visible pixels: pitch may be larger, and the padding after a row is not part
    // of the picture.
    const int row_bytes = screen_width * screen->format->BytesPerPixel;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < row_bytes; ++x)
            hash = (hash ^ pixels[std::size_t(y) * screen->pitch + x]) * 0x100000001b3ull;
    SDL_UnlockSurface(screen);
    return hash;
}

std::string run_name(const PinnedRun& run)
{
    return std::to_string(run.depth) + (run.with_viewer ? "_viewer" : "_alone");
}

void PrintTo(const PinnedRun& run, std::ostream* out) { *out << run_name(run); }

// One show from start_intro to stop_intro: its checkpoint lines, "NAME_FRAME DIGEST" each.
std::string run_show(const PinnedRun& run)
{
    const char* what_failed = "";
    IntroSetup setup;   // as `copperline 1 DEPTH` on the dummy driver, without sound
    setup.requested_depth = run.depth;
    setup.with_music = false;
    if (!start_intro(setup, what_failed)) {
        ADD_FAILURE() << what_failed << ": " << SDL_GetError();
        stop_intro();
        // The empty result gives expect_pinned no lines to check, so the failure added above is
        // what marks the test.
        return "";
    }
    EXPECT_EQ(display_format.depth, run.depth);
    std::ostringstream got;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int frame = 0; frame < pinned_frame_count; ++frame) {
        if (run.with_viewer)
            push_viewer_inputs(frame);
        EXPECT_FALSE(run_frame());
        hash = fold_screen(hash);
        if ((frame + 1) % checkpoint_every == 0)
            got << run_name(run) << "_" << (frame + 1) << " " << hex(hash) << "\n";
    }
    stop_intro();
    return got.str();
}

void expect_pinned(const std::string& got)
{
    const auto digests = read_digests();
    std::istringstream lines(got);
    std::string key, value;
    while (lines >> key >> value) {
        const auto it = digests.find(key);
        // The assertions return at the first bad line, which names the earliest checkpoint that
        // differs.
        ASSERT_NE(it, digests.end()) << key << " is not pinned in " << digest_file;
        ASSERT_EQ(value, it->second) << "the frames up to " << key << " differ from the pinned build";
    }
}
