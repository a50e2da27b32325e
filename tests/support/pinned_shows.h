// pinned_shows.h -- the pinned frames' show: the intro's first frames at one depth, with or without
// a viewer at the controls, hashed at checkpoints and compared with tests/data/pinned_frames.txt.
// The pinned test writes and checks them; the kit's tests hold an intro built from its sources to them.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

struct PinnedRun {
    int depth;
    bool with_viewer;
};

std::string run_name(const PinnedRun& run);
void PrintTo(const PinnedRun& run, std::ostream* out);

// One show from start_intro to stop_intro over whatever archive archive_fetch walks: its checkpoint
// lines, "NAME_FRAME DIGEST" each; empty (with a test failure) when the intro cannot start.
std::string run_show(const PinnedRun& run);

// FNV-1a over the screen's visible bytes, row by row, chained from hash: one frame's digest, or a
// show's when each frame folds into the last.
std::uint64_t fold_screen(std::uint64_t hash);

// Fails the test unless every line of got equals its pinned digest.
void expect_pinned(const std::string& got);

extern const char* const digest_file;
