// video_formats.cpp -- the encoder settings, chosen by measurement on the 20-second show (see the
// README's Capture section for the figures).
#include "capture/video_formats.h"
#include "capture/cores.h"

// x264's preset: the fastest at which the default quality still keeps the small font clean.
static const char* const x264_preset = "ultrafast";

// x264's own choice, one and a half threads a core, starves at 640x480 on many cores: with 22
// threads on 15 cores ultrafast ran at half the speed it reaches with 6 to 8.
static std::string x264_threads()
{
    const int threads = usable_cores() * 3 / 2;
    return std::to_string(threads < 1 ? 1 : threads > 8 ? 8 : threads);
}

int default_crf(OutputKind kind) { return kind == OutputKind::webm ? 32 : 18; }

bool kind_has_sound(OutputKind kind) { return kind != OutputKind::gif && kind != OutputKind::frames; }

bool encoder_takes_yuv(const CaptureOptions& o)
{
    return !o.lossless && (o.kind == OutputKind::mp4 || o.kind == OutputKind::mkv || o.kind == OutputKind::webm);
}

// 4:2:0 chroma halves colour resolution, which fringes one-pixel letters; after an enlargement by 2
// or more each chroma sample covers one screen pixel.
YuvLayout yuv_layout(const CaptureOptions& o) { return YuvLayout{o.scale, o.scale > 1}; }

// The enlargement by whole pixels as the head of a filter chain; empty at scale 1.
static std::string scale_filter(const CaptureOptions& o)
{
    if (o.scale <= 1)
        return "";
    return "scale=iw*" + std::to_string(o.scale) + ":ih*" + std::to_string(o.scale) + ":flags=neighbor,";
}

// The enlargement, then a pixel format for the encoder, for frames handed over as they lie.
static std::string video_filter(const CaptureOptions& o, const char* pix_fmt)
{
    return scale_filter(o) + "format=" + pix_fmt;
}

static std::string crf_of(const CaptureOptions& o) { return std::to_string(o.crf >= 0 ? o.crf : default_crf(o.kind)); }

// The frames come as Y'CbCr already; the file says which kind.
static void add_yuv_tags(std::vector<std::string>& a)
{
    a.insert(a.end(), {"-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc", "smpte170m",
                       "-color_range", "tv"});
}

static void add_h264(const CaptureOptions& o, std::vector<std::string>& a)
{
    if (o.lossless) {
        a.insert(a.end(), {"-vf", video_filter(o, "bgr0"), "-c:v", "libx264rgb", "-preset", x264_preset, "-qp", "0",
                           "-threads", x264_threads()});
        return;
    }
    a.insert(a.end(), {"-c:v", "libx264", "-preset", x264_preset, "-crf", crf_of(o), "-threads", x264_threads()});
    add_yuv_tags(a);
}

static void add_vp9(const CaptureOptions& o, std::vector<std::string>& a)
{
    a.insert(a.end(), {"-c:v", "libvpx-vp9", "-row-mt", "1", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "0"});
    if (o.lossless)
        a.insert(a.end(), {"-vf", video_filter(o, "gbrp"), "-lossless", "1"});
    else {
        a.insert(a.end(), {"-crf", crf_of(o)});
        add_yuv_tags(a);
    }
}

// GIF frames take whole hundredths of a second, so the GIF shows every second frame (30 a second);
// each frame gets its own palette, made as it comes, so nothing waits for the end of the show.
static void add_gif(const CaptureOptions& o, std::vector<std::string>& a)
{
    a.insert(a.end(), {"-vf",
                       "fps=30," + scale_filter(o) +
                           "split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                           "[b][p]paletteuse=new=1:dither=none",
                       "-f", "gif"});
}

std::vector<std::string> video_output_arguments(const CaptureOptions& o, const std::string& path)
{
    std::vector<std::string> a;
    if (kind_has_sound(o.kind))
        a.insert(a.end(), {"-map", "0:v", "-map", "1:a"});
    switch (o.kind) {
    case OutputKind::mp4:
        add_h264(o, a);
        // ffmpeg's default AAC coder (two-loop search) spends three times as long on the song as on
        // all the video at ultrafast, on ffmpeg's one main thread; the fast coder at 192 kbit/s is
        // clean on this song.
        a.insert(a.end(),
                 {"-c:a", "aac", "-aac_coder", "fast", "-b:a", "192k", "-movflags", "+faststart", "-f", "mp4"});
        break;
    case OutputKind::mkv:
        if (o.lossless)
            a.insert(a.end(),
                     {"-vf", video_filter(o, "bgr0"), "-c:v", "ffv1", "-level", "3", "-slices", "16", "-threads", "8"});
        else
            add_h264(o, a);
        a.insert(a.end(), {"-c:a", "flac", "-f", "matroska"});
        break;
    case OutputKind::webm:
        add_vp9(o, a);
        a.insert(a.end(), {"-c:a", "libopus", "-b:a", "160k", "-f", "webm"});
        break;
    case OutputKind::gif: add_gif(o, a); break;
    case OutputKind::frames: break;
    }
    a.push_back("file:" + path);
    return a;
}
