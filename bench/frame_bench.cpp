// frame_bench.cpp -- frames per second of the whole frame and of each layer, at 16 and 32 bits, on the
// dummy drivers and without pacing, measured against the least memory traffic a frame can have; the
// frame with its memory pushed out of the caches first, as the paced window runs it; and the frame
// enlarged 2x and 3x, as a screensaver shows it.
// The console table is always printed, with a summary after it; --benchmark_out=FILE
// --benchmark_out_format=json writes the figures for other tools.
#include "assets/scene.h"
#include "base/display.h"
#include "base/enlarge.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

static int open_depth = 0;   // depth of the display now open; 0 while none is

// Benchmarks run in the order they were registered, depth by depth, so the display is reopened
// once per depth. The effect states carry over, as they would in a long run.
static bool use_depth(int depth)
{
    if (open_depth == depth)
        return true;
    if (open_depth != 0) {
        stop_intro();
        open_depth = 0;
    }
    IntroSetup setup;
    setup.full_screen = false;
    setup.requested_depth = depth;
    setup.with_music = false;
    const char* what_failed = "";
    if (!start_intro(setup, what_failed) || display_format.depth != depth)
        return false;
    open_depth = depth;
    return true;
}

static bool prepare(benchmark::State& state)
{
    if (use_depth(int(state.range(0))))
        return true;
    state.SkipWithError(SDL_GetError());
    return false;
}

static void count_frames(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One step of the frame, or the frame itself, run over and over on the open display.
static void time_step(benchmark::State& state, void (*step)())
{
    if (!prepare(state))
        return;
    for (auto _ : state)
        step();
    count_frames(state);
}

// The frame as a window at 60 fps sees it on a busy machine: every frame starts with the caches full
// of other work, here a pass over a buffer larger than the last-level cache, outside the timing. The
// pass reads and writes a byte of every cache line: a memset of that size streams its stores past the
// caches and leaves the frame's memory where it was.
static void time_cold_frame(benchmark::State& state)
{
    if (!prepare(state))
        return;
    constexpr std::size_t line = 64;
    static std::vector<unsigned char> other_work(std::size_t(64) << 20, 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other_work.size(); i += line)
            other_work[i] = static_cast<unsigned char>(other_work[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        run_frame();
    }
    count_frames(state);
}

// The memory floor: the bytes a frame drawn the plain way moves, the canvas cleared, then the star
// layer and the canvas each copied over the whole screen. Plain memset and memcpy, so no SDL and no
// pixel logic. The frame itself moves less: it copies back only what was drawn over the layer.
static void time_floor(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(screen_width) * screen_height * std::size_t(state.range(0) / 8);
    std::vector<unsigned char> canvas(bytes), layer(bytes, 1), target(bytes);   // touched, so no page faults
    for (auto _ : state) {
        std::memset(canvas.data(), 0xF8, bytes);   // the byte does not matter, only the traffic
        benchmark::ClobberMemory();                // else the compiler may drop a store the next one overwrites
        std::memcpy(target.data(), layer.data(), bytes);
        benchmark::ClobberMemory();
        std::memcpy(target.data(), canvas.data(), bytes);
        benchmark::ClobberMemory();
    }
    count_frames(state);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * bytes));
}

// The console table as usual, keeping each benchmark's real time per frame for the summary: the
// median when repetitions were asked for, else the one run.
struct SummaryReporter : benchmark::ConsoleReporter {
    std::map<std::string, double> seconds;   // by "frame/32" and the like: real seconds per frame

    SummaryReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(run.run_type == Run::RT_Iteration || median))
                continue;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            seconds[run.run_name.function_name + "/" + run.run_name.args] = s;   // the median comes last
        }
    }
};

// The frame as a window another program made shows it: drawn, then enlarged factor times into a
// window of exactly that size (the X server's copy is measured on Xvfb, bench/root_x11.sh). The
// window surface is made again when the depth changes.
static void enlarged_frame(int factor)
{
    static SDL_Surface* windows[4] = {};
    SDL_Surface*& window = windows[factor];
    if (window && window->format->BitsPerPixel != display_format.depth) {
        SDL_FreeSurface(window);
        window = nullptr;
    }
    if (!window)
        window = create_display_surface(SDL_SWSURFACE, screen_width * factor, screen_height * factor);
    run_frame();
    enlarge_picture(screen, window, place_picture(screen_width, screen_height, window->w, window->h));
}

// Every benchmark, in the order of the summary; the floor is no step and has a function of its own.
struct Timed {
    const char* name;
    void (*step)();
};

static const Timed timed[] = {{"frame", [] { run_frame(); }},
                              {"stars", step_starfield},
                              {"bar", step_bar_scroller},
                              {"logo", step_logo},
                              {"sine_scroller", step_sine_scroller},
                              {"flip", [] { SDL_Flip(screen); }},
                              {"enlarged_2x", [] { enlarged_frame(2); }},
                              {"enlarged_3x", [] { enlarged_frame(3); }},
                              {"floor", nullptr}};

static const int depths[] = {16, 32};

// How many floors a frame may cost: 16-bit pixels halve the floor's bytes but not the frame's work.
static double floor_target(int depth) { return depth == 16 ? 1.5 : 1.0; }

static double lookup(const std::map<std::string, double>& seconds, const char* name, int depth)
{
    const auto found = seconds.find(std::string(name) + "/" + std::to_string(depth));
    return found == seconds.end() ? 0.0 : found->second;   // 0: filtered out or failed
}

static bool measured(const std::map<std::string, double>& seconds, const char* name)
{
    for (int depth : depths)
        if (lookup(seconds, name, depth) > 0.0)
            return true;
    return false;
}

static void print_row(const std::map<std::string, double>& seconds, const char* name)
{
    if (!measured(seconds, name))
        return;
    std::printf("%-14s", name);
    for (int depth : depths) {
        const double s = lookup(seconds, name, depth);
        if (s > 0.0)
            std::printf(" %12.2f %12.0f", s * 1e6, 1.0 / s);
        else
            std::printf(" %12s %12s", "-", "-");
    }
    std::printf("\n");
}

static void print_summary(const std::map<std::string, double>& seconds)
{
    if (seconds.empty())
        return;
    std::printf("\n%-14s %12s %12s %12s %12s\n", "per frame", "16-bit us", "16-bit fps", "32-bit us", "32-bit fps");
    for (const Timed& t : timed)
        print_row(seconds, t.name);
    print_row(seconds, "cold_frame");   // what a frame costs in the idle window
    // The floor: one full-screen memset and two full-screen memcpy.
    for (int depth : depths) {
        const double frame_s = lookup(seconds, "frame", depth);
        const double floor_s = lookup(seconds, "floor", depth);
        if (frame_s > 0.0 && floor_s > 0.0)
            std::printf("%d bits: frame / floor = %.2f, target at most %.1f: %s\n", depth, frame_s / floor_s,
                        floor_target(depth), frame_s / floor_s <= floor_target(depth) ? "met" : "NOT met");
    }
}

int main(int argc, char** argv)
{
    // Headless: the benchmark chooses the drivers; the program itself never does.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int depth : depths) {
        for (const Timed& t : timed)
            (t.step ? benchmark::RegisterBenchmark(t.name, time_step, t.step)
                    : benchmark::RegisterBenchmark(t.name, time_floor))
                ->Arg(depth)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("cold_frame", time_cold_frame)
            ->Arg(depth)
            ->UseRealTime()
            ->MinTime(0.2)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.flush();   // the console reporter writes through std::cout, the summary through stdio
    print_summary(reporter.seconds);
    if (open_depth != 0) {
        stop_intro();
    }
    benchmark::Shutdown();
    return 0;
}
