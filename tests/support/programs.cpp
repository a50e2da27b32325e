// programs.cpp -- fork, exec, and a parent that polls for the end, the signal's moment and the deadline.
#include "tests/support/programs.h"
#include "tests/support/bmp_fixture.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a program as a child and reports how it ended and what it printed. run_program forks;
// exec_child sends the output to run.out and run.err, applies the settings and execs, while the
// parent polls, sends the signal, enforces the deadline and reads both files back once the child
// is reaped. The files have fixed names in the working directory, so two runs there must not
// overlap.
std::string text_of(const std::string& path)
{
    const std::vector<unsigned char> bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

long long file_size(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long long)info.st_size : -1;
}

[[noreturn]] static void exec_child(const std::string& program, const std::vector<std::string>& args,
                                    const ProgramSettings& s)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    dup2(open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (s.path)
        setenv("PATH", s.path, 1);
    // putenv keeps the pointer it is given, not a copy; the strings live until the exec. Coming
    // after setenv, a PATH entry here wins over path.
    for (const std::string& e : s.environment)
        putenv(const_cast<char*>(e.c_str()));
    if (s.file_size_limit >= 0) {
        const rlimit limit{rlim_t(s.file_size_limit), rlim_t(s.file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (s.stack_limit >= 0) {   // the soft limit only: raising the hard one takes privilege
        rlimit limit{};
        getrlimit(RLIMIT_STACK, &limit);
        limit.rlim_cur = rlim_t(s.stack_limit);
        setrlimit(RLIMIT_STACK, &limit);
    }
    // Unlike a handler, an ignored signal stays ignored across exec.
    for (int ignored : s.ignored_signals)
        signal(ignored, SIG_IGN);
    // Returns only on failure. _exit then skips the exit handlers and stream buffers the fork
    // copied from the test.
    execvp(argv[0], argv.data());
    _exit(127);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const ProgramSettings& s)
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        exec_child(program, args, s);
    auto seconds_since = [](clock::time_point t) { return std::chrono::duration<double>(clock::now() - t).count(); };
    ProgramRun run;
    int status = 0;
    bool signalled = s.signal == 0;
    clock::time_point signal_time = start;
    rusage usage{};
    // wait4 gives 0 while the child runs and its pid once reaped, filling usage for that child. A
    // kill at the deadline does not leave the loop: a later round collects the child.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (!signalled && (!s.send_when || s.send_when())) {
            kill(pid, s.signal);
            signalled = true;
            signal_time = clock::now();
        }
        if (seconds_since(start) > s.deadline_seconds) {
            kill(pid, SIGKILL);
            run.timed_out = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = seconds_since(start);
    run.max_rss_kb = usage.ru_maxrss;
    run.after_signal = s.signal ? seconds_since(signal_time) : 0.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = text_of("run.out");
    run.err = text_of("run.err");
    return run;
}

// The start of every stand-in: the descriptors the capture hands ffmpeg as pipe:N, video first.
static const char* const stand_in_head =
    "#!/bin/sh\n"
    "fds=\n"
    "for a in \"$@\"; do case $a in pipe:*) fds=\"$fds ${a#pipe:}\";; file:*) out=${a#file:};; esac; done\n"
    "set -- $fds\n";

std::string install_stand_in(const std::string& body)
{
    mkdir("bin", 0777);
    // With pipe:3 pipe:4 file:out.avi among the arguments, the head leaves $1 as 3, $2 as 4 and
    // $out as out.avi for body.
    const std::string script = std::string(stand_in_head) + body;
    write_file("bin/ffmpeg", std::vector<unsigned char>(script.begin(), script.end()));
    chmod("bin/ffmpeg", 0755);
    return "bin:/usr/bin:/bin";
}
