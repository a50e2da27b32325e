// capture.cpp -- the capture as one straight sequence, like the intro's own start-up.
#include "capture/capture.h"
#include "capture/encoder.h"
#include "capture/frame_files.h"
#include "capture/frames.h"
#include "capture/progress.h"
#include "capture/soundtrack.h"
#include "shell/frame_loop.h"
#include "shell/pacing.h"
#include <SDL.h>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static const char* const default_mp4 = "copperline.mp4";
static const char* const default_folder = "copperline-frames";

// Where the frames go, and the open file or child process while they do.
struct Sink {
    bool mp4 = false;
    std::string path;   // the MP4 file or the frame folder
    Encoder encoder;    // MP4 only
    WavFile wav;        // frame folder only
};

static int fail(const std::string& what)
{
    std::fprintf(stderr, "copperline-capture: %s\n", what.c_str());
    return 0;
}

static int fail_errno(const std::string& what) { return fail(what + ": " + std::strerror(errno)); }

// MP4 when asked for by name or when ffmpeg is there to make it; frames otherwise.
static int choose_output(const CaptureOptions& o, Sink& sink)
{
    const bool have_ffmpeg = program_on_path("ffmpeg");
    if (o.frames_only) {
        sink.path = o.output.empty() ? default_folder : o.output;
        return 1;
    }
    if (!o.output.empty() && !have_ffmpeg)
        return fail("ffmpeg is not on PATH, and " + o.output + " needs it (install it, or add --frames-only)");
    sink.mp4 = have_ffmpeg;
    sink.path = !o.output.empty() ? o.output : have_ffmpeg ? default_mp4 : default_folder;
    if (!have_ffmpeg)
        std::fprintf(stderr, "copperline-capture: ffmpeg is not on PATH; writing PNG frames and a WAV file to %s/\n",
                     sink.path.c_str());
    return 1;
}

// Tries the path before any frame is drawn, so a typo fails at once and not after the whole run.
static int check_mp4_path(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return fail_errno("cannot write " + path);
    close(fd);
    return 1;
}

static int open_frame_folder(Sink& sink)
{
    struct stat info;
    if (mkdir(sink.path.c_str(), 0777) != 0 && !(errno == EEXIST && stat(sink.path.c_str(), &info) == 0 &&
                                                S_ISDIR(info.st_mode)))
        return fail_errno("cannot make the folder " + sink.path);
    const std::string wav = wav_file_name(sink.path);
    if (!open_wav(sink.wav, wav.c_str(), soundtrack_rate, soundtrack_channels))
        return fail_errno("cannot write " + wav);
    return 1;
}

static int open_sink(Sink& sink)
{
    if (!sink.mp4)
        return open_frame_folder(sink);
    if (!check_mp4_path(sink.path))
        return 0;
    if (!start_encoder(sink.encoder, sink.path.c_str(), screen_width, screen_height, soundtrack_rate))
        return fail_errno("cannot start ffmpeg");
    return 1;
}

// Empty on success, else the reason, so the progress bar's line can be ended before it is shown.
static std::string write_sink(Sink& sink, std::int64_t frame, const unsigned char* rgb,
                              const std::int16_t* samples)
{
    if (sink.mp4)
        return encode_frame(sink.encoder, rgb, rgb_frame_bytes, samples, soundtrack_frame_values)
                   ? std::string()
                   : "ffmpeg stopped reading the frames";
    const std::string png = frame_file_name(sink.path, frame);
    if (!write_png(png.c_str(), rgb, screen_width, screen_height))
        return "cannot write " + png + ": " + std::strerror(errno);
    if (!append_wav(sink.wav, samples, soundtrack_frame_values))
        return "cannot write " + wav_file_name(sink.path) + ": " + std::strerror(errno);
    return std::string();
}

static int close_sink(Sink& sink)
{
    if (sink.mp4)
        return finish_encoder(sink.encoder) || fail("ffmpeg could not finish " + sink.path);
    return finish_wav(sink.wav) || fail_errno("cannot finish " + wav_file_name(sink.path));
}

static std::int64_t frames_for(double seconds)
{
    const std::int64_t frames = std::llround(seconds * capture_fps);
    return frames > 0 ? frames : 1;
}

static void on_stop_signal(int) { request_stop(); }

// Runs the frames; returns how many reached the sink, or -1 when the sink failed.
static std::int64_t run_frames(const CaptureOptions& o, Sink& sink, std::int64_t total)
{
    std::vector<unsigned char> rgb(rgb_frame_bytes);
    std::vector<std::int16_t> samples(soundtrack_frame_values);
    InputCursor cursor;
    Progress progress = start_progress(total);
    std::int64_t done = 0;
    for (std::int64_t frame = 0; frame < total; ++frame) {
        const bool quit = run_capture_frame(o.inputs, cursor, frame);   // the frame still counts
        read_screen_rgb(rgb.data());
        render_soundtrack_frame(samples.data());
        const std::string error = write_sink(sink, frame, rgb.data(), samples.data());
        if (!error.empty()) {
            end_progress(progress, done);
            fail(error);
            return -1;
        }
        show_progress(progress, ++done);
        if (quit)
            break;
    }
    end_progress(progress, done);
    return done;
}

static void report_done(const Sink& sink, std::int64_t frames, int depth, std::int64_t start_ns)
{
    const double seconds = double(frames) / capture_fps;
    const double took = double(steady_now_ns() - start_ns) / 1e9;
    std::printf("copperline-capture: %lld frames (%.2f s) at %d bits to %s%s in %.1f s: %.0f fps, %.1fx real time\n",
                (long long)frames, seconds, depth, sink.path.c_str(), sink.mp4 ? "" : "/", took,
                took > 0 ? double(frames) / took : 0.0, took > 0 ? seconds / took : 0.0);
}

static int start_engine(int depth)
{
    const char* what_failed = "";
    if (!start_capture_frames(depth, what_failed)) {
        const char* reason = SDL_GetError();
        return fail(std::string(what_failed) + ": " + (reason && *reason ? reason : "unknown error"));
    }
    if (!open_soundtrack())
        return fail("cannot load the song chip-huora.xm");
    return 1;
}

int run_capture(const CaptureOptions& options)
{
    std::signal(SIGPIPE, SIG_IGN);   // a vanished ffmpeg shows as a failed write instead
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    const std::int64_t start_ns = steady_now_ns();
    Sink sink;
    int ok = choose_output(options, sink) && start_engine(options.depth);
    const std::int64_t total = frames_for(options.seconds > 0 ? options.seconds : soundtrack_seconds());
    std::int64_t done = -1;
    if (ok && open_sink(sink)) {
        done = run_frames(options, sink, total);
        ok = close_sink(sink) && done >= 0;
    } else {
        ok = 0;
    }
    close_soundtrack();
    stop_capture_frames();
    if (ok)
        report_done(sink, done, options.depth, start_ns);
    return ok ? 0 : 1;
}
