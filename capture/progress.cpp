// progress.cpp -- one line of standard error, redrawn with a carriage return.
#include "capture/progress.h"
#include "shell/pacing.h"
#include <cstdio>

constexpr std::int64_t redraw_period_ns = 200000000;
constexpr int bar_cells = 30;

Progress start_progress(std::int64_t total_frames)
{
    Progress p;
    p.total_frames = total_frames > 0 ? total_frames : 1;
    p.start_ns = steady_now_ns();
    return p;
}

static void draw(const Progress& p, std::int64_t done, std::int64_t now_ns)
{
    const double elapsed = double(now_ns - p.start_ns) / 1e9;
    const double fps = elapsed > 0.0 ? double(done) / elapsed : 0.0;
    const double left = fps > 0.0 ? double(p.total_frames - done) / fps : 0.0;
    char bar[bar_cells + 1];
    const std::int64_t filled = done * bar_cells / p.total_frames;
    for (int i = 0; i < bar_cells; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[bar_cells] = '\0';
    const int whole = int(left + 0.5);
    std::fprintf(stderr, "\r[%s] %lld/%lld frames  %6.1f fps  %d:%02d left ", bar, (long long)done,
                 (long long)p.total_frames, fps, whole / 60, whole % 60);
    std::fflush(stderr);
}

void show_progress(Progress& p, std::int64_t frames_done)
{
    const std::int64_t now = steady_now_ns();
    if (frames_done < p.total_frames && now - p.last_shown_ns < redraw_period_ns)
        return;
    p.last_shown_ns = now;
    draw(p, frames_done, now);
}

void end_progress(Progress& p, std::int64_t frames_done)
{
    draw(p, frames_done, steady_now_ns());
    std::fputc('\n', stderr);
}
