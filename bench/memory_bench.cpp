// memory_bench.cpp -- peak resident memory of the intro after its first frame and on to frame 10,000,
// on the dummy drivers and without pacing; the arguments are the intro's (default `0`, a window).
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Frames after which the memory is read; the last is the length of the run.
constexpr int checkpoints[] = {1, 10, 100, 1000, 10000};

struct Memory {
    long peak_kb;       // VmHWM: the most resident memory so far
    long resident_kb;   // VmRSS: resident now
    long maxrss_kb;     // getrusage's view of the peak, for a second opinion
};

static long status_field_kb(const char* text, const char* field)
{
    const char* at = std::strstr(text, field);
    return at ? std::atol(at + std::strlen(field)) : -1;
}

// Plain read(2) into the stack: a FILE and its buffer would be heap the reading itself adds.
static Memory read_memory()
{
    char text[4096] = {};
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd >= 0) {
        for (std::size_t got = 0; got < sizeof text - 1;) {
            const ssize_t n = read(fd, text + got, sizeof text - 1 - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        close(fd);
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return {status_field_kb(text, "VmHWM:"), status_field_kb(text, "VmRSS:"), usage.ru_maxrss};
}

static void print_memory(int frame, const Memory& m)
{
    std::printf("  after frame %-6d peak %7ld kB  resident %7ld kB  ru_maxrss %7ld kB\n", frame, m.peak_kb,
                m.resident_kb, m.maxrss_kb);
}

static void print_command(int argc, const char* const* argv)
{
    std::printf("resident memory of `copperline");
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("`, unpaced\n");
}

int main(int argc, char** argv)
{
    // Headless: the benchmark chooses the drivers; the program itself never does.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The first reading faults in its own code, and the kernel maps 64 kB around a code fault: once
    // here, thrown away, so that the figures below hold the intro's memory only.
    read_memory();
    const char* const default_args[] = {"copperline", "0"};
    const bool own_args = argc > 1;
    const int intro_argc = own_args ? argc : 2;
    const char* const* intro_argv = own_args ? argv : default_args;
    const char* what_failed = "";
    if (!start_intro(parse_command_line(intro_argc, intro_argv), what_failed)) {
        std::fprintf(stderr, "memory_bench: %s: %s\n", what_failed, SDL_GetError());
        return 1;
    }
    // Printed only after the run, so no output buffer is allocated between two readings.
    constexpr int readings = sizeof checkpoints / sizeof checkpoints[0];
    Memory memory[readings] = {};
    int frame = 0;
    for (int i = 0; i < readings; ++i) {
        while (frame < checkpoints[i]) {
            run_frame();
            ++frame;
        }
        memory[i] = read_memory();
    }
    print_command(intro_argc, intro_argv);
    for (int i = 0; i < readings; ++i)
        print_memory(checkpoints[i], memory[i]);
    std::printf("  peak growth from frame 1 to frame %d: %ld kB\n", frame,
                memory[readings - 1].peak_kb - memory[0].peak_kb);
    stop_intro();
    return 0;
}
