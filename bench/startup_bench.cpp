// startup_bench.cpp -- time from exec to the first flip of `copperline 0`, on the dummy drivers or on
// the drivers the environment names (bench/startup_x11.sh: a live X server, audio to the disk driver).
// Without arguments, or with a target in ms, it is the timer: it starts itself again as the intro,
// once per run, and prints how long each child took from exec to main and from exec to its first
// flip. With --first-flip it is the
// intro up to its first flip, writing both times on stdout as steady-clock nanoseconds.
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

constexpr int runs = 20;
constexpr double dummy_aim_ms = 50.0;   // the dummy drivers; startup_x11.sh passes its own aim

// steady_clock is CLOCK_MONOTONIC, so the parent's and the child's readings share one origin.
static std::int64_t now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

static int run_to_first_flip(std::int64_t main_ns)
{
    const char* const intro_args[] = {"copperline", "0"};
    const char* what_failed = "";
    if (!start_intro(parse_command_line(2, intro_args), what_failed)) {
        std::fprintf(stderr, "startup_bench: %s: %s\n", what_failed, SDL_GetError());
        return 1;
    }
    run_frame();
    const std::int64_t flip_ns = now_ns();
    std::printf("%lld %lld\n", static_cast<long long>(main_ns), static_cast<long long>(flip_ns));
    std::fflush(stdout);   // before the shutdown, which is not part of the start-up
    stop_intro();
    return 0;
}

struct Launch {
    double to_main_ms;
    double to_flip_ms;
};

static std::string read_all(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    return text;
}

// One child; false when it could not be started or printed no times.
static bool launch(const char* self, Launch& out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char first_flip[] = "--first-flip";
    char* const child_args[] = {const_cast<char*>(self), first_flip, nullptr};
    pid_t pid = 0;
    const std::int64_t start_ns = now_ns();
    const int failed = posix_spawn(&pid, self, &actions, nullptr, child_args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    const std::string text = failed ? std::string() : read_all(fds[0]);
    close(fds[0]);
    int status = 0;
    if (!failed)
        waitpid(pid, &status, 0);
    long long main_ns = 0, flip_ns = 0;
    if (failed || std::sscanf(text.c_str(), "%lld %lld", &main_ns, &flip_ns) != 2)
        return false;
    out = {double(main_ns - start_ns) / 1e6, double(flip_ns - start_ns) / 1e6};
    return true;
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

static void print_row(const char* what, std::vector<double> v)
{
    std::printf("  %-22s first %7.2f  min %7.2f  median %7.2f  max %7.2f ms\n", what, v.front(),
                *std::min_element(v.begin(), v.end()), median(v), *std::max_element(v.begin(), v.end()));
}

static const char* driver(const char* variable)
{
    const char* name = std::getenv(variable);
    return name ? name : "?";
}

static int time_launches(double aim_ms)
{
    std::vector<char> self(4096, '\0');
    if (readlink("/proc/self/exe", self.data(), self.size() - 1) <= 0)
        return 1;
    std::vector<double> to_main, to_flip;
    for (int i = 0; i < runs; ++i) {
        Launch l;
        if (!launch(self.data(), l)) {
            std::fprintf(stderr, "startup_bench: run %d gave no times\n", i + 1);
            return 1;
        }
        to_main.push_back(l.to_main_ms);
        to_flip.push_back(l.to_flip_ms);
    }
    std::printf("start-up of `copperline 0`, video %s, audio %s, %d runs\n", driver("SDL_VIDEODRIVER"),
                driver("SDL_AUDIODRIVER"), runs);
    print_row("exec to main", to_main);
    print_row("exec to first flip", to_flip);
    std::printf("  exec to first flip, median %.2f ms, target at most %.0f ms: %s\n", median(to_flip), aim_ms,
                median(to_flip) <= aim_ms ? "met" : "NOT met");
    return 0;
}

int main(int argc, char** argv)
{
    const std::int64_t main_ns = now_ns();
    // Headless unless the caller chose the drivers (bench/startup_x11.sh does); the program itself
    // never chooses them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::strcmp(argv[1], "--first-flip") == 0)
        return run_to_first_flip(main_ns);
    return time_launches(argc > 1 ? std::atof(argv[1]) : dummy_aim_ms);
}
