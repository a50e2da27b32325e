// capture.cpp -- the capture as one straight sequence, like the intro's own start-up: choose the
// output, start the engine, draw the frames ahead of the writers, finish or give up.
#include "capture/capture.h"
#include "base/pacing.h"
#include "capture/frames.h"
#include "capture/output.h"
#include "capture/progress.h"
#include "capture/soundtrack.h"
#include "shell/printable.h"
#include "shell/scripted_input.h"
#include <SDL.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static const char* const default_video = "copperline.mp4";
static const char* const default_folder = "copperline-frames";
constexpr std::int64_t default_stall_ms = 10000;   // ffmpeg reading nothing this long has hung

// The first SIGINT, SIGTERM or SIGHUP; an atomic, as the writer threads read it too.
static std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "safe to set from a signal handler");

// The first signal asks for a clean stop; a second one of the same kind ends the program at once.
static void on_stop_signal(int signal_number)
{
    if (stop_signal != 0) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
    stop_signal = signal_number;
}

static const char* signal_name(int signal_number)
{
    return signal_number == SIGINT ? "SIGINT" : signal_number == SIGHUP ? "SIGHUP" : "SIGTERM";
}

// The terminal closing stops the capture as Ctrl+C does; a SIGHUP ignored from the start (nohup)
// stays ignored, so the capture goes on in the background.
static void catch_stop_signals()
{
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    struct sigaction hangup = {};
    sigaction(SIGHUP, nullptr, &hangup);
    if (hangup.sa_handler != SIG_IGN)
        std::signal(SIGHUP, on_stop_signal);
}

static int fail(const std::string& what)
{
    std::fprintf(stderr, "copperline-capture: %s\n", printable(what).c_str());
    return 0;
}

// A video when asked for by name or when ffmpeg is there to make it; frames otherwise.
static int choose_output(CaptureOptions& o, std::string& path)
{
    const bool have_ffmpeg = program_on_path("ffmpeg");
    if (o.kind == OutputKind::frames) {
        path = o.output.empty() ? default_folder : o.output;
        return 1;
    }
    if (!o.output.empty() && !have_ffmpeg)
        return fail("ffmpeg is not on PATH, and " + o.output + " needs it (install it, or add --frames-only)");
    path = !o.output.empty() ? o.output : have_ffmpeg ? default_video : default_folder;
    if (!have_ffmpeg) {
        o.kind = OutputKind::frames;
        std::fprintf(stderr, "copperline-capture: ffmpeg is not on PATH; writing PNG frames and a WAV file to %s/\n",
                     printable(path).c_str());
    }
    return 1;
}

static std::int64_t frames_for(double seconds)
{
    const std::int64_t frames = std::llround(seconds * capture_fps);
    return frames > 0 ? frames : 1;
}

// How long ffmpeg may read nothing; COPPERLINE_CAPTURE_STALL_MS shortens it for the tests.
static std::int64_t stall_ns()
{
    const char* text = std::getenv("COPPERLINE_CAPTURE_STALL_MS");
    const long long ms = text ? std::atoll(text) : 0;
    return (ms > 0 ? ms : default_stall_ms) * 1000000;
}

struct Span {
    std::int64_t first;   // the show's frame at which the output begins
    std::int64_t count;   // frames in the output
};

// Draws the show from frame 0 and queues the frames of the span; returns how many it queued.
// Stops early at Escape, a stop signal or a writer's failure.
static std::int64_t run_frames(const CaptureOptions& o, Output& out, Span span, Progress& progress)
{
    std::vector<std::int16_t> unheard(soundtrack_frame_values);
    InputCursor cursor;
    std::int64_t queued = 0;
    for (std::int64_t frame = 0; frame < span.first + span.count && !stop_signal; ++frame) {
        const bool quit = run_scripted_frame(o.inputs, cursor, frame);   // the frame still counts
        if (frame < span.first) {
            render_soundtrack_frame(unheard.data());   // the song moves on with the frames
            if (quit)
                break;
            continue;
        }
        QueuedFrame* f = next_frame_buffer(out);
        if (!f)
            break;
        f->number = frame - span.first;
        read_screen_raw(f->raw.data());
        render_soundtrack_frame(f->samples.data());
        if (!queue_frame(out, f))
            break;
        ++queued;
        show_progress(progress, out.written);
        if (quit)
            break;
    }
    return queued;
}

static void report_done(const CaptureOptions& o, const Output& out, std::int64_t start_ns)
{
    const std::int64_t frames = out.written;
    const double seconds = double(frames) / capture_fps;
    if (stop_signal) {
        std::fprintf(stderr, "copperline-capture: stopped by %s: %lld frames (%.2f s) written to %s%s\n",
                     signal_name(stop_signal), (long long)frames, seconds, printable(out.path).c_str(),
                     out.kind == OutputKind::frames ? "/" : "");
        return;
    }
    if (o.quiet)
        return;
    const double took = double(steady_now_ns() - start_ns) / 1e9;
    std::printf("copperline-capture: %lld frames (%.2f s) at %d bits to %s%s in %.1f s: %.0f fps, %.1fx real time\n",
                (long long)frames, seconds, o.depth, printable(out.path).c_str(),
                out.kind == OutputKind::frames ? "/" : "", took, took > 0 ? double(frames) / took : 0.0,
                took > 0 ? seconds / took : 0.0);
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

// The output's span of the show: from --start, --seconds long or to the end of the song's pass.
// A module's pass can last for days; the length it gives is held to what --seconds takes at most.
static int choose_span(const CaptureOptions& o, Span& span)
{
    span.first = std::llround(o.start_seconds * capture_fps);
    const std::int64_t song = frames_for(soundtrack_seconds());
    span.count = o.seconds > 0 ? frames_for(o.seconds) : song - span.first;
    if (span.count <= 0) {
        char why[128];
        std::snprintf(why, sizeof why, "--start %g is past the end of the song (%.2f s); add --seconds",
                      o.start_seconds, soundtrack_seconds());
        return fail(why);
    }
    const std::int64_t longest = frames_for(longest_offline_seconds);
    if (span.count > longest) {
        span.count = longest;
        if (!o.quiet)
            std::fprintf(stderr,
                         "copperline-capture: the song lasts %.1f hours; capturing %g s of it, the longest a "
                         "capture may be (--seconds sets the length)\n",
                         soundtrack_seconds() / 3600.0, longest_offline_seconds);
    }
    return 1;
}

// Draws and writes; 1 when the output is complete (or cleanly cut short by a stop signal).
static int capture_to(CaptureOptions& o, Output& out, const std::string& path, Span span)
{
    const std::int64_t stall = stall_ns();
    std::string error;
    if (!open_output(out, o, path, OutputWatch{stall, &stop_signal}, error))
        return fail(error);
    Progress progress = start_progress(span.count, o.quiet);
    const std::int64_t queued = run_frames(o, out, span, progress);
    if (!stop_signal && queued == 0 && output_failure(out).empty()) {
        abandon_output(out);
        break_progress(progress);
        return fail("the inputs end the show (escape) before --start");
    }
    if (stop_signal && out.written == 0) {
        abandon_output(out);
        break_progress(progress);
        return fail(std::string("stopped by ") + signal_name(stop_signal) + " before the first frame; nothing written");
    }
    if (!finish_output(out, stall, error)) {
        break_progress(progress);
        return fail(error);
    }
    end_progress(progress, out.written);
    return 1;
}

int run_capture(const CaptureOptions& given)
{
    CaptureOptions options = given;
    std::signal(SIGPIPE, SIG_IGN);   // a vanished ffmpeg shows as a failed write instead
    std::signal(SIGXFSZ, SIG_IGN);   // the file size limit shows as EFBIG, "File too large"
    catch_stop_signals();
    const std::int64_t start_ns = steady_now_ns();
    std::string path;
    Span span{0, 0};
    int ok = choose_output(options, path) && start_engine(options.depth) && choose_span(options, span);
    Output out;
    if (ok)
        ok = capture_to(options, out, path, span);
    close_soundtrack();
    stop_capture_frames();
    if (ok)
        report_done(options, out, start_ns);
    if (stop_signal)
        return 128 + stop_signal;
    return ok ? 0 : 1;
}
