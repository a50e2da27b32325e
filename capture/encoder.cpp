// encoder.cpp -- ffmpeg started with fork and execvp from an argument vector, fed through pipes it
// reads as pipe:N. No shell is involved; the output path is one whole argument, behind "file:" so
// that ffmpeg never reads it as an option, a URL or a pipe.
#include "capture/encoder.h"
#include "base/pacing.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A frame is 1.2 MB; a pipe of 1 MiB takes most of it in one hand-off instead of 64 KiB at a time.
constexpr int pipe_bytes = 1 << 20;
constexpr int poll_period_ms = 50;   // how often a wait looks at the stop flag and the clock

bool program_on_path(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        struct stat info;   // a folder of the name is searchable, so X_OK alone would take it
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The child's side: its own process group, so the terminal's Ctrl+C reaches only the capture, which
// then finishes the file properly; keeps only its pipe ends across exec.
[[noreturn]] static void exec_ffmpeg(char* const* argv, int video_read, int audio_read, int error_write)
{
    setpgid(0, 0);
    fcntl(video_read, F_SETFD, 0);
    if (audio_read >= 0)
        fcntl(audio_read, F_SETFD, 0);
    dup2(error_write, 2);
    execvp(argv[0], argv);
    std::fprintf(stderr, "cannot start ffmpeg: %s\n", std::strerror(errno));
    _exit(127);
}

static void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

struct Pipe {
    int read = -1, write = -1;
};

static int make_pipe(Pipe& p)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    p = {fds[0], fds[1]};
    fcntl(p.write, F_SETPIPE_SZ, pipe_bytes);   // a smaller pipe still works, only slower
    return 1;
}

static std::vector<std::string> input_arguments(const EncoderInput& in, int video_read, int audio_read)
{
    // Both inputs are raw with their formats given here, so there is nothing to probe; a probe that
    // read seconds of one pipe ahead would wait for data stuck behind a full frame on the other.
    std::vector<std::string> a = {"ffmpeg",
                                  "-hide_banner",
                                  "-loglevel",
                                  "error",
                                  "-nostdin",
                                  "-y",
                                  "-probesize",
                                  "32",
                                  "-analyzeduration",
                                  "0",
                                  "-thread_queue_size",
                                  "64",
                                  "-f",
                                  "rawvideo",
                                  "-pixel_format",
                                  in.pixel_format,
                                  "-video_size",
                                  std::to_string(in.width) + "x" + std::to_string(in.height),
                                  "-framerate",
                                  std::to_string(frames_per_second),
                                  "-i",
                                  "pipe:" + std::to_string(video_read)};
    if (audio_read >= 0)
        a.insert(a.end(), {"-probesize", "32", "-analyzeduration", "0", "-thread_queue_size", "64", "-f", "s16le",
                           "-sample_rate", std::to_string(in.sample_rate), "-ac", "2", "-i",
                           "pipe:" + std::to_string(audio_read)});
    return a;
}

int start_encoder(Encoder& encoder, const EncoderInput& input, const std::vector<std::string>& output_args)
{
    Pipe video, audio, errors;
    const bool with_sound = input.sample_rate > 0;
    if (!make_pipe(video) || (with_sound && !make_pipe(audio)) || !make_pipe(errors)) {
        const int saved = errno;
        for (int* fd : {&video.read, &video.write, &audio.read, &audio.write, &errors.read, &errors.write})
            close_fd(*fd);
        errno = saved;
        return 0;
    }
    std::vector<std::string> args = input_arguments(input, video.read, audio.read);
    args.insert(args.end(), output_args.begin(), output_args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
        exec_ffmpeg(argv.data(), video.read, audio.read, errors.write);
    const int saved = errno;
    close_fd(video.read);
    close_fd(audio.read);
    close_fd(errors.write);
    if (pid < 0) {
        close_fd(video.write);
        close_fd(audio.write);
        close_fd(errors.read);
        errno = saved;
        return 0;
    }
    for (int fd : {video.write, audio.write, errors.read})
        if (fd >= 0)
            fcntl(fd, F_SETFL, O_NONBLOCK);
    encoder = Encoder{};
    encoder.pid = pid;
    encoder.video_fd = video.write;
    encoder.audio_fd = audio.write;
    encoder.error_fd = errors.read;
    return 1;
}

// Reads what ffmpeg has printed, keeping its last line; 0 at the end of its output.
static int read_errors(Encoder& e)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(e.error_fd, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n' && buffer[i] != '\r') {
                if (e.partial.size() < 1000)
                    e.partial += buffer[i];
            } else if (!e.partial.empty()) {
                e.last_error = e.partial;
                e.partial.clear();
            }
        }
    }
}

// What is left to write on one pipe.
struct PendingWrite {
    int fd;
    const unsigned char* data;
    std::size_t left;
};

// Writes what the pipe takes now; -1 when the reader is gone, else the bytes written.
static ssize_t write_some(PendingWrite& w)
{
    const ssize_t n = write(w.fd, w.data, w.left);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    w.data += n;
    w.left -= std::size_t(n);
    return n;
}

// One wait on the pipes that still have bytes to take and on ffmpeg's error output. 1 when some
// bytes went in, 0 when none did, -1 when ffmpeg is gone.
static int feed_once(Encoder& e, PendingWrite* pending, int count)
{
    pollfd ready[3];
    nfds_t n = 0;
    for (int i = 0; i < count; ++i)
        if (pending[i].left > 0)
            ready[n++] = {pending[i].fd, POLLOUT, 0};
    ready[n++] = {e.error_fd, POLLIN, 0};
    if (poll(ready, n, poll_period_ms) < 0)
        return errno == EINTR ? 0 : -1;
    int moved = 0;
    for (nfds_t i = 0; i + 1 < n; ++i) {
        if (ready[i].revents & (POLLERR | POLLHUP | POLLNVAL))
            return -1;
        PendingWrite& w = ready[i].fd == pending[0].fd ? pending[0] : pending[1];
        if (ready[i].revents & POLLOUT) {
            const ssize_t wrote = write_some(w);
            if (wrote < 0)
                return -1;
            moved |= wrote > 0;
        }
    }
    if ((ready[n - 1].revents & (POLLIN | POLLHUP)) && !read_errors(e)) {
        close_fd(e.error_fd);   // its error output ended: ffmpeg has exited
        return -1;
    }
    return moved;
}

FeedResult feed_encoder(Encoder& encoder, const unsigned char* video, std::size_t video_bytes,
                        const std::int16_t* samples, std::size_t sample_count, const EncoderWatch& watch)
{
    PendingWrite pending[2] = {
        {encoder.video_fd, video, video_bytes},
        {encoder.audio_fd, reinterpret_cast<const unsigned char*>(samples),
         encoder.audio_fd >= 0 ? sample_count * sizeof(std::int16_t) : 0},
    };
    std::int64_t last_progress = steady_now_ns();
    std::int64_t stop_deadline = 0;
    while (pending[0].left > 0 || pending[1].left > 0) {
        if (encoder.error_fd < 0)
            return FeedResult::gone;
        const int moved = feed_once(encoder, pending, 2);
        if (moved < 0)
            return FeedResult::gone;
        const std::int64_t now = steady_now_ns();
        if (moved)
            last_progress = now;
        if (*watch.stop && stop_deadline == 0)
            stop_deadline = now + watch.stop_grace_ns;
        if (stop_deadline != 0 && now >= stop_deadline)
            return FeedResult::stopped;
        if (now - last_progress >= watch.stall_ns)
            return FeedResult::stalled;
    }
    return FeedResult::written;
}

// Reaps the child if it has exited; 1 when it has.
static int reap(Encoder& e, int options)
{
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(e.pid, &status, options);
    while (waited < 0 && errno == EINTR);
    if (waited == 0)
        return 0;
    e.exit_status = waited < 0 ? 127 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    e.pid = -1;
    return 1;
}

static void close_all(Encoder& e)
{
    close_fd(e.video_fd);
    close_fd(e.audio_fd);
    close_fd(e.error_fd);
    if (!e.partial.empty())
        e.last_error = e.partial;
    e.partial.clear();
}

void kill_encoder(Encoder& encoder)
{
    if (encoder.pid > 0) {
        kill(-encoder.pid, SIGKILL);
        kill(encoder.pid, SIGKILL);   // in case it died before its setpgid
        reap(encoder, 0);
    }
    close_all(encoder);
}

// The end of the wait for ffmpeg: the watchdog's, or the stop's grace once a stop has come.
static std::int64_t finish_deadline(std::int64_t deadline, std::int64_t& stop_deadline, const EncoderWatch& watch)
{
    if (*watch.stop && stop_deadline == 0)
        stop_deadline = steady_now_ns() + watch.stop_grace_ns;
    return stop_deadline != 0 && stop_deadline < deadline ? stop_deadline : deadline;
}

int finish_encoder(Encoder& encoder, const EncoderWatch& watch)
{
    close_fd(encoder.video_fd);
    close_fd(encoder.audio_fd);
    const std::int64_t deadline = steady_now_ns() + watch.stall_ns;
    std::int64_t stop_deadline = 0;
    // Its error output ends when it exits; reading it also keeps ffmpeg from blocking on it.
    while (encoder.error_fd >= 0 && steady_now_ns() < finish_deadline(deadline, stop_deadline, watch)) {
        pollfd ready = {encoder.error_fd, POLLIN, 0};
        if (poll(&ready, 1, poll_period_ms) > 0 && !read_errors(encoder))
            close_fd(encoder.error_fd);
    }
    while (encoder.pid > 0 && !reap(encoder, WNOHANG) &&
           steady_now_ns() < finish_deadline(deadline, stop_deadline, watch))
        sleep_ns(1000000);
    if (encoder.pid > 0) {
        kill_encoder(encoder);
        return 0;
    }
    close_all(encoder);
    return encoder.exit_status == 0;
}
