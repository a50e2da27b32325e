// progress.cpp -- the rate over the last two seconds of samples, and two ways of showing it.
#include "capture/progress.h"
#include "base/pacing.h"
#include <cstdio>
#include <unistd.h>

// Turns a running frame count into a status display on standard error, with all state held in the
// caller's Progress. start_progress must come first, since it sets the clock origin and the first
// sample; show_progress then feeds a ring of timed samples and draws when the display period has
// passed. The fps shown is the average since the start, while the time left comes from the ring's
// recent rate.
constexpr std::int64_t bar_period_ns = 200000000;     // a terminal bar: five redraws a second
constexpr std::int64_t line_period_ns = 5000000000;   // a log: a line every five seconds
constexpr std::int64_t sample_period_ns = 250000000;
constexpr std::int64_t settled_ns = 1000000000;   // the rate is trusted once it spans this
constexpr int bar_cells = 30;

Progress start_progress(std::int64_t total_frames, bool quiet)
{
    Progress p;
    p.terminal = isatty(2);
    p.quiet = quiet;
    // At least 1, because draw divides by it.
    p.total_frames = total_frames > 0 ? total_frames : 1;
    p.start_ns = steady_now_ns();
    p.last_shown_ns = p.start_ns;
    p.sample_ns[0] = p.start_ns;
    p.sample_count = 1;
    return p;
}

static void add_sample(Progress& p, std::int64_t now, std::int64_t done)
{
    // sample_count keeps growing and only its remainder picks a slot: at 18, the newest sample is
    // in slot 1 and the next goes to slot 2, over the oldest.
    const int newest = (p.sample_count - 1) % rate_samples;
    if (now - p.sample_ns[newest] < sample_period_ns)
        return;
    const int next = p.sample_count % rate_samples;
    p.sample_ns[next] = now;
    p.sample_frames[next] = done;
    ++p.sample_count;
}

// Frames a second over the samples kept (up to four seconds back); 0 until they span a second.
static double recent_rate(const Progress& p, std::int64_t now, std::int64_t done)
{
    // Once the ring has wrapped, the slot due to be overwritten next holds the oldest sample;
    // before that it is slot 0, the start.
    const int oldest = p.sample_count > rate_samples ? p.sample_count % rate_samples : 0;
    const std::int64_t span = now - p.sample_ns[oldest];
    if (span < settled_ns)
        return 0.0;
    return double(done - p.sample_frames[oldest]) * 1e9 / double(span);
}

static void format_left(char* out, std::size_t size, double rate, std::int64_t frames_left)
{
    if (rate <= 0.0) {
        std::snprintf(out, size, "estimating");
        return;
    }
    // Rounded to the nearest second: 150 frames left at 60 a second is 2.5, shown as 0:03.
    const int whole = int(double(frames_left) / rate + 0.5);
    std::snprintf(out, size, "%d:%02d left", whole / 60, whole % 60);
}

static void draw(Progress& p, std::int64_t done, std::int64_t now, bool last)
{
    const double elapsed = double(now - p.start_ns) / 1e9;
    const double average = elapsed > 0.0 ? double(done) / elapsed : 0.0;
    char left[32];
    format_left(left, sizeof left, recent_rate(p, now, done), p.total_frames - done);
    if (!p.terminal) {
        if (last)
            std::fprintf(stderr, "copperline-capture: %lld/%lld frames in %.1f s, %.0f fps\n", (long long)done,
                         (long long)p.total_frames, elapsed, average);
        else
            std::fprintf(stderr, "copperline-capture: %lld/%lld frames, %.0f fps, %s\n", (long long)done,
                         (long long)p.total_frames, average, left);
        return;
    }
    p.drawn = !last;
    char bar[bar_cells + 1];
    // Rounds down, so 450 of 1200 frames fill 11 of 30 cells and the bar is full only when every
    // frame is done.
    const std::int64_t filled = done * bar_cells / p.total_frames;
    for (int i = 0; i < bar_cells; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[bar_cells] = '\0';
    std::fprintf(stderr, "\r[%s] %lld/%lld frames  %6.1f fps  %-12s", bar, (long long)done, (long long)p.total_frames,
                 average, last ? "done" : left);
    if (last)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void show_progress(Progress& p, std::int64_t frames_done)
{
    if (p.quiet)
        return;
    const std::int64_t now = steady_now_ns();
    // Sampled before the period check, so a log printing every five seconds still has
    // quarter-second samples behind its estimate.
    add_sample(p, now, frames_done);
    if (now - p.last_shown_ns < (p.terminal ? bar_period_ns : line_period_ns))
        return;
    p.last_shown_ns = now;
    draw(p, frames_done, now, false);
}

void end_progress(Progress& p, std::int64_t frames_done)
{
    if (!p.quiet)
        draw(p, frames_done, steady_now_ns(), true);
}

void break_progress(Progress& p)
{
    // Clearing drawn afterwards keeps a second call from printing another newline.
    if (!p.quiet && p.drawn)
        std::fputc('\n', stderr);
    p.drawn = false;
}
