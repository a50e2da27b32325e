// temporaries.cpp -- temporaries named, found again and guarded by the stop signals; the handler only
// notes the signal, the writers do the rest.
#include "kit/temporaries.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static volatile std::sig_atomic_t caught = 0;

static const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The folder part with its slash ("" for the working folder) and the name, cut to leave room for
// the suffix within a file name's 255 bytes.
static void split(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 200)
        name.resize(200);
}

static std::string prefix_of(const std::string& name, TemporaryKind kind)
{
    return (kind == TemporaryKind::file ? "." : "") + name + ".";
}

std::string temporary_name(const std::string& path, TemporaryKind kind)
{
    std::string folder, name;
    split(path, folder, name);
    return folder + prefix_of(name, kind) + std::to_string(getpid()) + ".part";
}

// The process number in "PREFIX1234.part", or 0 when the entry is not of that form.
static pid_t pid_in(const std::string& entry, const std::string& prefix)
{
    const std::string suffix = ".part";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return pid_t(std::stol(digits));
}

// Whether pid is a copperline-kit other than this one. A process whose name cannot be read is
// taken to be one: its temporary stays.
static bool kit_is_running(pid_t pid)
{
    if (pid == getpid())
        return false;   // the number of a run before this one
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    char comm[32] = {};
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r");
    if (!f)
        return true;
    const bool read = std::fgets(comm, sizeof comm, f) != nullptr;
    std::fclose(f);
    return !read || std::strcmp(comm, "copperline-kit\n") == 0;
}

std::vector<std::string> stale_temporaries(const std::string& path, TemporaryKind kind)
{
    std::string folder, name;
    split(path, folder, name);
    const std::string prefix = prefix_of(name, kind);
    std::vector<std::string> stale;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return stale;
    while (dirent* e = readdir(dir)) {
        const pid_t pid = pid_in(e->d_name, prefix);
        struct stat info;
        if (pid <= 0 || fstatat(dirfd(dir), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool of_kind = kind == TemporaryKind::file ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
        if (of_kind && !kit_is_running(pid))
            stale.push_back(folder + e->d_name);
    }
    closedir(dir);
    return stale;
}

static void note_signal(int signal_number) { caught = signal_number; }

void catch_stop_signals()
{
    for (int s : stop_signals) {
        struct sigaction current = {};
        sigaction(s, nullptr, &current);
        if (s == SIGHUP && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = note_signal;   // no SA_RESTART: a write that waits returns at once
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
}

int stop_signal_caught() { return caught; }

std::string stop_signal_fault()
{
    const int s = caught;
    return std::string("stopped by ") + (s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : "SIGHUP");
}

void end_by_caught_signal()
{
    const int s = caught;
    if (!s)
        return;
    std::fflush(stdout);
    std::signal(s, SIG_DFL);
    std::raise(s);
}
