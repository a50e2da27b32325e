// programs.h -- test helpers: a built program run from an argument vector in the working directory,
// with its standard output and error kept, under a deadline, optionally sent a signal on the way.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;             // exit status; -1 when it did not exit normally
    int signal = 0;              // the signal that ended it, 0 when it exited
    bool timed_out = false;      // killed at the deadline
    double seconds = 0.0;        // from start to end
    double after_signal = 0.0;   // from the signal sent to the end
    long max_rss_kb = 0;         // the most memory it held
    std::string out;
    std::string err;
};

struct ProgramSettings {
    const char* path = nullptr;             // replaces PATH when not null
    std::vector<std::string> environment;   // NAME=VALUE set in the child
    long long file_size_limit = -1;         // RLIMIT_FSIZE in bytes, -1 for none
    long long stack_limit = -1;             // RLIMIT_STACK in bytes (also each new thread's stack), -1 for none
    std::vector<int> ignored_signals;       // SIG_IGN in the child, as nohup leaves SIGHUP
    int signal = 0;                         // sent once send_when is true (or at once without it)
    std::function<bool()> send_when;
    double deadline_seconds = 60.0;   // a hung program is killed here: the test fails, not hangs
};

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramSettings& settings = {});

std::string text_of(const std::string& path);
bool exists(const std::string& path);
long long file_size(const std::string& path);   // -1 when missing

// Writes bin/ffmpeg in the working directory: a stand-in that sets its arguments to the descriptors
// the capture hands ffmpeg as pipe:N (video first) and $out to the file it is to write, then runs
// body. Returns a PATH that finds it first.
std::string install_stand_in(const std::string& body);
