// encoder.cpp -- ffmpeg started with fork and execvp from an argument vector, fed through pipes it
// reads as pipe:N. No shell is involved; the output path is one whole argument, behind "file:" so
// that ffmpeg never reads it as an option, a URL or a pipe.
#include "capture/encoder.h"
#include "shell/pacing.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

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
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The child's side: keeps only the two read ends across exec and leaves the terminal's Ctrl+C to the
// capture, which then finishes the file properly.
[[noreturn]] static void exec_ffmpeg(char* const* argv, int video_read, int audio_read)
{
    setpgid(0, 0);
    fcntl(video_read, F_SETFD, 0);
    fcntl(audio_read, F_SETFD, 0);
    execvp(argv[0], argv);
    std::fprintf(stderr, "copperline-capture: cannot start ffmpeg: %s\n", std::strerror(errno));
    _exit(127);
}

static void close_pair(int fds[2])
{
    close(fds[0]);
    close(fds[1]);
}

int start_encoder(Encoder& encoder, const char* output_path, int width, int height, int sample_rate)
{
    int video[2], audio[2];
    if (pipe2(video, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(audio, O_CLOEXEC) != 0) {
        close_pair(video);
        return 0;
    }
    // Both inputs are raw with their formats given here, so there is nothing to probe; a probe that
    // read seconds of one pipe ahead would wait for data stuck behind a full frame on the other.
    const std::string output = std::string("file:") + output_path;
    char size[32], fps[16], rate[16], video_in[16], audio_in[16];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    std::snprintf(fps, sizeof fps, "%d", frames_per_second);
    std::snprintf(rate, sizeof rate, "%d", sample_rate);
    std::snprintf(video_in, sizeof video_in, "pipe:%d", video[0]);
    std::snprintf(audio_in, sizeof audio_in, "pipe:%d", audio[0]);
    const char* argv[] = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-probesize", "32", "-analyzeduration", "0",
        "-thread_queue_size", "64", "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size,
        "-framerate", fps, "-i", video_in,
        "-probesize", "32", "-analyzeduration", "0",
        "-thread_queue_size", "64", "-f", "s16le", "-sample_rate", rate, "-ac", "2", "-i", audio_in,
        "-map", "0:v", "-map", "1:a",
        "-c:v", "libx264", "-preset", "medium", "-crf", "24", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart",
        "-f", "mp4", output.c_str(), nullptr};

    const pid_t pid = fork();
    if (pid < 0) {
        close_pair(video);
        close_pair(audio);
        return 0;
    }
    if (pid == 0)
        exec_ffmpeg(const_cast<char* const*>(argv), video[0], audio[0]);
    close(video[0]);
    close(audio[0]);
    fcntl(video[1], F_SETFL, O_NONBLOCK);
    fcntl(audio[1], F_SETFL, O_NONBLOCK);
    encoder = Encoder{pid, video[1], audio[1]};
    return 1;
}

// What is left to write on one pipe.
struct PendingWrite {
    int fd;
    const unsigned char* data;
    std::size_t left;
};

// Writes what the pipe takes now; 0 when the reader is gone.
static int write_some(PendingWrite& w)
{
    const ssize_t n = write(w.fd, w.data, w.left);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    w.data += n;
    w.left -= std::size_t(n);
    return 1;
}

int encode_frame(Encoder& encoder, const unsigned char* rgb, std::size_t rgb_bytes,
                 const std::int16_t* samples, std::size_t sample_count)
{
    PendingWrite pending[2] = {
        {encoder.video_fd, rgb, rgb_bytes},
        {encoder.audio_fd, reinterpret_cast<const unsigned char*>(samples), sample_count * sizeof(std::int16_t)},
    };
    while (pending[0].left > 0 || pending[1].left > 0) {
        pollfd ready[2];
        nfds_t count = 0;
        for (const PendingWrite& w : pending)
            if (w.left > 0)
                ready[count++] = {w.fd, POLLOUT, 0};
        if (poll(ready, count, -1) < 0 && errno != EINTR)
            return 0;
        for (nfds_t i = 0; i < count; ++i) {
            if (ready[i].revents & (POLLERR | POLLHUP | POLLNVAL))
                return 0;
            PendingWrite& w = ready[i].fd == pending[0].fd ? pending[0] : pending[1];
            if ((ready[i].revents & POLLOUT) && !write_some(w))
                return 0;
        }
    }
    return 1;
}

int finish_encoder(Encoder& encoder)
{
    close(encoder.video_fd);
    close(encoder.audio_fd);
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(encoder.pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    encoder = Encoder{};
    return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
