// pacing.cpp -- at most frames_per_second frames a second; sleeps, never spins.
#include "base/pacing.h"
#include <chrono>
#include <thread>

std::int64_t pace_frame(FramePacer& pacer, std::int64_t now_ns)
{
    const std::int64_t next = pacer.deadline_ns + frame_period_ns;
    if (next <= now_ns) {   // late: start counting again from now, no catch-up burst
        pacer.deadline_ns = now_ns;
        return 0;
    }
    pacer.deadline_ns = next;
    return next - now_ns;
}

std::int64_t steady_now_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleep_ns(std::int64_t ns)
{
    if (ns > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}
