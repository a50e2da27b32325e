// pacing.h -- caps the frame rate at frames_per_second with a steady-clock deadline.
#pragma once
#include <cstdint>

// The intro's one frame rate: every animation steps once per frame, and the capture's video runs at it.
constexpr int frames_per_second = 60;

// Rounded up, so that the cap is never above frames_per_second.
constexpr std::int64_t frame_period_ns = (1000000000 + frames_per_second - 1) / frames_per_second;

struct FramePacer {
    std::int64_t deadline_ns;   // when the frame now running started, on the schedule
};

// The pacer is made with the first frame's start time. Given the time after a flip, advances the
// deadline by one period and returns how long to sleep (0 when late; a late frame moves the
// deadline to now, so no burst of catch-up frames follows).
std::int64_t pace_frame(FramePacer& pacer, std::int64_t now_ns);

// Real clock and sleep for the frame loop.
std::int64_t steady_now_ns();
void sleep_ns(std::int64_t ns);
