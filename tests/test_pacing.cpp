// test_pacing.cpp -- frame pacing against a fake clock: never faster than frames_per_second, no
// burst after a stall.
#include "base/pacing.h"
#include <gtest/gtest.h>
#include <vector>

// Runs frames that each take work_ns, with stall_ns added before frame stall_at; returns the times at
// which each frame starts.
static std::vector<std::int64_t> frame_starts(int frames, std::int64_t work_ns, int stall_at, std::int64_t stall_ns)
{
    std::int64_t now = 1000;
    FramePacer pacer = {now};
    std::vector<std::int64_t> starts;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work_ns + (i == stall_at ? stall_ns : 0);
        now += pace_frame(pacer, now);   // the sleep
    }
    return starts;
}

TEST(Pacing, FramesNeverStartCloserThanOnePeriod)
{
    for (std::int64_t work : {std::int64_t(0), std::int64_t(1000000), std::int64_t(16000000)}) {
        const auto starts = frame_starts(120, work, -1, 0);
        for (std::size_t i = 1; i < starts.size(); ++i)   // a whole second's share, not the rounded period
            EXPECT_GE((starts[i] - starts[i - 1]) * frames_per_second, 1000000000) << "work " << work << " frame " << i;
        // Cheap frames run at the full rate: one period each, no drift.
        if (work < frame_period_ns) {
            EXPECT_EQ(starts.back() - starts[0], frame_period_ns * std::int64_t(starts.size() - 1));
        }
    }
}

TEST(Pacing, StallCausesNoBurst)
{
    const int stall_at = 30;
    const auto starts = frame_starts(90, 2000000, stall_at, 500000000);
    for (std::size_t i = stall_at + 2; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], frame_period_ns) << "frame " << i;
}

TEST(Pacing, LateFrameSleepsNotAtAll)
{
    FramePacer pacer = {0};
    EXPECT_EQ(pace_frame(pacer, frame_period_ns / 2), frame_period_ns - frame_period_ns / 2);
    EXPECT_EQ(pace_frame(pacer, 10 * frame_period_ns), 0);
    EXPECT_EQ(pacer.deadline_ns, 10 * frame_period_ns);
}
