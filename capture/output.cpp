// output.cpp -- the writer threads and the temporary names. A writer that fails records why and
// aborts the queue, which wakes the main thread; the main thread alone opens and finishes.
#include "capture/output.h"
#include "capture/cores.h"
#include "capture/frames.h"
#include "capture/soundtrack.h"
#include "capture/video_formats.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

constexpr int video_queue_frames = 8;               // drawn ahead while ffmpeg encodes
constexpr std::int64_t stop_grace_ns = 300000000;   // a begun frame may finish this long after a stop
// ffmpeg may take this long after a stop to finish the file (the frames in its queue, the index), so
// that with the begun frame's grace the stop stays within a second; a slower one is ended.
constexpr std::int64_t stop_finish_ns = 700000000;

static void record_failure(Output& o, const std::string& why)
{
    {
        std::lock_guard<std::mutex> hold(o.failure_lock);
        if (o.failure.empty())
            o.failure = why;
    }
    abort_queue(o.queue);
}

std::string output_failure(Output& o)
{
    std::lock_guard<std::mutex> hold(o.failure_lock);
    return o.failure;
}

// ffmpeg's own last line says what went wrong; its exit status when it said nothing.
static std::string ffmpeg_said(const Encoder& e)
{
    if (!e.last_error.empty())
        return e.last_error;
    if (e.exit_status > 128)
        return "killed by signal " + std::to_string(e.exit_status - 128);
    return "exit status " + std::to_string(e.exit_status);
}

static std::string why(const std::string& path, int error = errno)
{
    const char* limit = error == EFBIG ? " (the file size limit, see ulimit -f)" : "";
    return "cannot write " + path + ": " + std::strerror(error) + limit;
}

// ffmpeg inherits the file size limit; a video that reached it failed for that reason, whatever
// ffmpeg did next (it stops reading the frames, exits, or fails at the trailer).
static std::string video_failure(const Output& o, const std::string& ffmpeg_failure)
{
    rlimit limit{};
    struct stat info;
    const bool at_limit = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                          stat(o.temp_path.c_str(), &info) == 0 && rlim_t(info.st_size) >= limit.rlim_cur;
    return at_limit ? why(o.path, EFBIG) : ffmpeg_failure;
}

static void fail_feed(Output& o, FeedResult result)
{
    char stall[32];
    std::snprintf(stall, sizeof stall, "%g s", double(o.watch.stall_ns) / 1e9);
    if (result == FeedResult::gone) {
        finish_encoder(o.encoder, EncoderWatch{1000000000, o.watch.stop, stop_finish_ns});   // let it exit and say why
        record_failure(o, video_failure(o, "ffmpeg stopped before the end: " + ffmpeg_said(o.encoder)));
    } else if (result == FeedResult::stalled) {
        kill_encoder(o.encoder);
        record_failure(o, video_failure(o, "ffmpeg read nothing for " + std::string(stall) +
                                               ", so it was ended: " + ffmpeg_said(o.encoder)));
    } else {
        kill_encoder(o.encoder);
        record_failure(o, "ffmpeg had stopped reading the frames, so nothing could be finished");
    }
}

static void video_writer(Output& o)
{
    std::vector<unsigned char> rgb(o.convert ? rgb_frame_bytes : 0), planes;
    std::vector<unsigned char> yuv(o.yuv ? yuv_frame_bytes(o.layout) : 0);
    const EncoderWatch watch{o.watch.stall_ns, o.watch.stop, stop_grace_ns};
    while (QueuedFrame* f = take_frame(o.queue, FrameList::ready)) {
        if (*o.watch.stop) {   // frames not yet handed over are dropped; the file ends before them
            put_frame(o.queue, FrameList::free, f);
            break;
        }
        const unsigned char* data = f->raw.data();
        std::size_t bytes = f->raw.size();
        if (o.convert) {
            raw_to_rgb24(f->raw.data(), rgb.data());
            data = rgb.data();
            bytes = rgb.size();
        } else if (o.yuv) {
            raw_to_yuv(f->raw.data(), o.layout, planes, yuv.data());
            data = yuv.data();
            bytes = yuv.size();
        }
        const FeedResult result = feed_encoder(o.encoder, data, bytes, f->samples.data(), f->samples.size(), watch);
        put_frame(o.queue, FrameList::free, f);
        if (result != FeedResult::written) {
            fail_feed(o, result);
            return;
        }
        ++o.written;
    }
}

static void png_writer(Output& o)
{
    // The compressors yield to the main thread, which draws every frame they get: on a busy
    // machine an equal share for each of them would leave the drawing the slowest step.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 5);
    std::vector<unsigned char> rgb(rgb_frame_bytes), scaled;
    while (QueuedFrame* f = take_frame(o.queue, FrameList::ready)) {
        raw_to_rgb24(f->raw.data(), rgb.data());
        const unsigned char* pixels = rgb.data();
        if (o.scale > 1) {
            scale_rgb24(rgb.data(), screen_width, screen_height, o.scale, scaled);
            pixels = scaled.data();
        }
        const std::string name = frame_file_name(o.path, f->number);
        const bool saved = write_png(name.c_str(), pixels, screen_width * o.scale, screen_height * o.scale);
        put_frame(o.queue, FrameList::free, f);
        if (!saved) {
            record_failure(o, why(name));
            return;
        }
        ++o.written;
    }
}

// ".NAME.PID.part" beside NAME: same folder, so the final rename cannot cross file systems. A NAME
// too long to take the additions within the folder's limit on a name is cut short, at a whole UTF-8
// character; the PID keeps the name apart from another capture's.
static std::string temporary_name(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string tail = "." + std::to_string(getpid()) + ".part";
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = std::size_t(limit > 0 ? limit : NAME_MAX) - 1 - tail.size();
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return folder + "." + base + tail;
}

// Starts count writer threads. A thread that cannot start (no memory for its stack, or the process
// limit reached) gives 0 with the reason in error and everything opened so far removed.
static int start_writers(Output& o, void (*writer)(Output&), int count, std::string& error)
{
    try {
        for (int i = 0; i < count; ++i)
            o.writers.emplace_back(writer, std::ref(o));
    } catch (const std::system_error& e) {
        error = std::string("cannot start a writer thread: ") + e.code().message();
        abandon_output(o);
        return 0;
    }
    return 1;
}

static int open_video(Output& o, const CaptureOptions& options, std::string& error)
{
    struct stat info;
    if (stat(o.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "cannot write " + o.path + ": it is a folder";
        return 0;
    }
    o.temp_path = temporary_name(o.path);
    // Made here, so a folder that cannot be written fails before any frame is drawn.
    const int fd = open(o.temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = why(o.path);
        return 0;
    }
    close(fd);
    const char* raw = raw_pixel_format();
    o.yuv = encoder_takes_yuv(options);
    o.layout = yuv_layout(options);
    // ffmpeg widens 5- and 6-bit channels its own way on some paths; lossless frames must widen as
    // the screen's own pixels read, so 16-bit ones are widened here.
    o.convert = !o.yuv && (raw == nullptr || (options.lossless && !wide_pixels()));
    o.pixel_format = o.yuv ? yuv_pixel_format(o.layout) : o.convert ? "rgb24" : raw;
    const EncoderInput input{o.pixel_format, o.yuv ? yuv_width(o.layout) : screen_width,
                             o.yuv ? yuv_height(o.layout) : screen_height,
                             kind_has_sound(o.kind) ? soundtrack_rate : 0};
    if (!start_encoder(o.encoder, input, video_output_arguments(options, o.temp_path))) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        unlink(o.temp_path.c_str());
        return 0;
    }
    open_queue(o.queue, video_queue_frames, raw_frame_bytes(), soundtrack_frame_values);
    return start_writers(o, video_writer, 1, error);
}

static int open_frames(Output& o, std::string& error)
{
    if (!prepare_frame_folder(o.path, o.force_clear, o.made_folder, error))
        return 0;
    const std::string wav = wav_file_name(o.path);
    if (!open_wav(o.wav, wav.c_str(), soundtrack_rate, soundtrack_channels)) {
        error = why(wav);
        abandon_output(o);
        return 0;
    }
    const int threads = std::clamp(usable_cores() - 1, 1, 16);
    open_queue(o.queue, threads * 2 + 2, raw_frame_bytes(), soundtrack_frame_values);
    return start_writers(o, png_writer, threads, error);
}

int open_output(Output& o, const CaptureOptions& options, const std::string& path, const OutputWatch& watch,
                std::string& error)
{
    o.kind = options.kind;
    o.path = path;
    o.scale = options.scale;
    o.force_clear = options.force;
    o.watch = watch;
    return o.kind == OutputKind::frames ? open_frames(o, error) : open_video(o, options, error);
}

QueuedFrame* next_frame_buffer(Output& o) { return take_frame(o.queue, FrameList::free); }

int queue_frame(Output& o, QueuedFrame* f)
{
    if (o.kind == OutputKind::frames && !append_wav(o.wav, f->samples.data(), f->samples.size())) {
        record_failure(o, why(wav_file_name(o.path)));
        put_frame(o.queue, FrameList::free, f);
        return 0;
    }
    put_frame(o.queue, FrameList::ready, f);
    return 1;
}

static void join_writers(Output& o)
{
    for (std::thread& t : o.writers)
        t.join();
    o.writers.clear();
}

void abandon_output(Output& o)
{
    abort_queue(o.queue);
    join_writers(o);
    kill_encoder(o.encoder);
    if (!o.temp_path.empty())
        unlink(o.temp_path.c_str());
    abandon_wav(o.wav);
    if (o.made_folder)
        rmdir(o.path.c_str());   // fails, as it should, once a frame is in it
}

// ffmpeg can exit 0 and still leave nothing usable (a filter that ate every frame, a stand-in
// program); such a file must not replace a good one. Empty when the file can take its name.
static std::string unfinished_video(const std::string& temp_path, const std::string& path)
{
    const int fd = open(temp_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    const bool opened = fd >= 0 && fstat(fd, &info) == 0;
    const std::string reason = !opened ? std::strerror(errno) : !S_ISREG(info.st_mode) ? "not a file" : "";
    if (fd >= 0)
        close(fd);
    if (!reason.empty())
        return "ffmpeg exited without a readable " + path + ": " + reason;
    if (info.st_size == 0)
        return "ffmpeg exited without writing " + path + ": the file it left is empty";
    return "";
}

int finish_output(Output& o, std::int64_t finish_wait_ns, std::string& error)
{
    close_queue(o.queue);
    join_writers(o);
    error = output_failure(o);
    if (error.empty() && o.kind == OutputKind::frames && !finish_wav(o.wav))
        error = why(wav_file_name(o.path));
    const EncoderWatch watch{finish_wait_ns, o.watch.stop, stop_finish_ns};
    if (error.empty() && o.kind != OutputKind::frames && !finish_encoder(o.encoder, watch))
        error = *o.watch.stop && o.encoder.exit_status == 128 + SIGKILL
                    ? "ffmpeg had not finished " + o.path + " soon after the stop, so it was ended; nothing written"
                    : video_failure(o, "ffmpeg could not finish " + o.path + ": " + ffmpeg_said(o.encoder));
    if (error.empty() && o.kind != OutputKind::frames)
        error = unfinished_video(o.temp_path, o.path);
    if (error.empty() && o.kind != OutputKind::frames && std::rename(o.temp_path.c_str(), o.path.c_str()) != 0)
        error = "cannot rename the finished video to " + o.path + ": " + std::strerror(errno);
    if (error.empty())
        return 1;
    abandon_output(o);
    return 0;
}
