// test_pinned_frames.cpp -- the intro's first 600 frames at 16 and 32 bits, with and without the
// viewer at the controls, hashed and compared with digests of a known-good build
// (tests/data/pinned_frames.txt). Any change to what a frame shows fails here (the show is
// tests/support/pinned_shows.cpp). Each run starts from the program's first state; one test runs
// two shows in one process, the second after the first's stop_intro. When a change is meant,
// remove the file, regenerate it with
//   cd build && PINNED_FRAMES_WRITE=1 ctest -R PinnedFrames -j 1
// and say in the commit why the frames moved.
#include "tests/support/pinned_shows.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class PinnedFrames : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(PinnedFrames, MatchTheKnownGoodBuild)
{
    const std::string got = run_show(GetParam());
    ASSERT_FALSE(got.empty());
    if (std::getenv("PINNED_FRAMES_WRITE")) {
        std::ofstream(digest_file, std::ios::app) << got;
        GTEST_SKIP() << "appended to " << digest_file;
    }
    expect_pinned(got);
}

// The web page plays every show in one instance: a show after a stop, with the viewer's controls,
// the logo's flight, the stars and the random source all moved by the first, starts as the first.
TEST(PinnedShows, ASecondShowInTheSameProcessMatchesTheFirst)
{
    if (std::getenv("PINNED_FRAMES_WRITE"))
        GTEST_SKIP() << "the digests are being written";
    for (const PinnedRun run : {PinnedRun{32, true}, PinnedRun{32, false}, PinnedRun{16, true}}) {
        SCOPED_TRACE(run_name(run));
        const std::string got = run_show(run);
        ASSERT_FALSE(got.empty());
        expect_pinned(got);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedFrames,
                         ::testing::Values(PinnedRun{16, false}, PinnedRun{16, true}, PinnedRun{32, false},
                                           PinnedRun{32, true}),
                         [](const auto& info) { return run_name(info.param); });

}   // namespace
