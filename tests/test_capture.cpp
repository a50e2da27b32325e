// test_capture.cpp -- copperline-capture against the intro itself: its PNG frames pixel for pixel
// against run_frame driven headless, at 16 and 32 bits, with the same scripted inputs; its sound
// against the intro's music; its MP4 through ffprobe; the shapes of its output and its error paths.
#include "assets/archive.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/pacing.h"
#include "capture/options.h"
#include "capture/video_formats.h"
#include "effects/starfield.h"
#include "music/music.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/programs.h"
#include "tests/support/viewer_events.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int samples_per_frame = 44100 / frames_per_second;   // 735 at 44,100 Hz
constexpr int bytes_per_sample_frame = 4;                      // 16-bit stereo
constexpr std::size_t rgb_bytes = 640 * 480 * 3;

using Bytes = std::vector<unsigned char>;

ProgramRun run_capture(const std::vector<std::string>& args, const char* path = nullptr)
{
    ProgramSettings settings;
    settings.path = path;
    return run_program(CAPTURE_EXECUTABLE, args, settings);
}

std::uint32_t be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A 640x480 8-bit RGB PNG without row filters, as the capture writes them, back to rgb24; empty
// when the file is anything else.
Bytes read_png_rgb(const std::string& path)
{
    const Bytes file = read_file(path);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0)
        return {};
    Bytes packed;
    bool header_ok = false;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t size = be32(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const unsigned char* data = &file[at + 8];
        if (at + 12 + size > file.size() || crc32(0, &file[at + 4], size + 4) != be32(data + size))
            return {};
        if (type == "IHDR")
            header_ok = be32(data) == 640 && be32(data + 4) == 480 && data[8] == 8 && data[9] == 2 && data[12] == 0;
        if (type == "IDAT")
            packed.insert(packed.end(), data, data + size);
        at += 12 + size;
    }
    const std::size_t row = 640 * 3 + 1;
    Bytes raw(row * 480);
    uLongf raw_size = raw.size();
    if (!header_ok || uncompress(raw.data(), &raw_size, packed.data(), packed.size()) != Z_OK || raw_size != raw.size())
        return {};
    Bytes rgb;
    for (int y = 0; y < 480; ++y) {
        if (raw[y * row] != 0)
            return {};
        rgb.insert(rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    }
    return rgb;
}

// One scripted input: the tool's entry and the event the test itself builds for the same frames.
struct ViewerInput {
    int first, last;   // frames the event is pushed before
    SDLKey key;        // SDLK_UNKNOWN for a mouse motion
    bool shift;
    int mouse_dx;
    const char* entry;
};

const ViewerInput scripted_inputs[] = {
    {2, 2, SDLK_LEFT, false, 0, "2:key:left"},         {2, 2, SDLK_LEFT, false, 0, "2:key:left"},
    {6, 6, SDLK_UNKNOWN, false, 64, "6:mouse:64"},     {9, 9, SDLK_SPACE, false, 0, "9:key:space"},
    {13, 13, SDLK_DOWN, true, 0, "13:key:shift+down"}, {17, 20, SDLK_UP, false, 0, "17-20:key:up"},
    {24, 24, SDLK_RIGHT, false, 0, "24:key:right"},    {28, 28, SDLK_UNKNOWN, false, -40, "28:mouse:-40"},
};
constexpr int compared_frames = 45;   // 0.75 s: a dozen frames past the last input

SDL_Event event_of(const ViewerInput& in)
{
    return key_or_motion(in.key, in.shift ? KMOD_LSHIFT : KMOD_NONE, in.mouse_dx);
}

// The screen as rgb24, each pixel through SDL's own conversion.
Bytes screen_rgb()
{
    Bytes rgb;
    rgb.reserve(rgb_bytes);
    SDL_LockSurface(screen);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(pixel_at(screen, x, y), screen->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    SDL_UnlockSurface(screen);
    return rgb;
}

// The intro's own frames: its start-up as `copperline 1 DEPTH` on the dummy driver, then run_frame per frame with that frame's inputs pushed before it.
std::vector<Bytes> intro_frames(int depth, int count)
{
    std::vector<Bytes> frames;
    IntroSetup setup;
    setup.requested_depth = depth;
    setup.with_music = false;
    const char* what_failed = "";
    if (!start_intro(setup, what_failed))
        return frames;
    for (int f = 0; f < count; ++f) {
        for (const ViewerInput& in : scripted_inputs)
            if (f >= in.first && f <= in.last) {
                SDL_Event e = event_of(in);
                SDL_PushEvent(&e);
            }
        run_frame();
        frames.push_back(screen_rgb());
    }
    return frames;
}

std::vector<std::string> input_arguments()
{
    std::vector<std::string> args;
    for (const ViewerInput& in : scripted_inputs)
        args.insert(args.end(), {"--input", in.entry});
    return args;
}

class CaptureFrames : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { SDL_Quit(); }
    ScratchFolder scratch;
};

TEST_P(CaptureFrames, AreTheIntrosFramesPixelForPixelWithScriptedInputs)
{
    const int depth = GetParam();
    std::vector<std::string> args = {"--frames-only", "--depth", std::to_string(depth), "--seconds", "0.75"};
    const std::vector<std::string> inputs = input_arguments();
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.push_back("frames");
    // The tool runs first: forked before this process starts SDL or touches any effect state.
    const ProgramRun run = run_capture(args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<Bytes> intro = intro_frames(depth, compared_frames);
    ASSERT_EQ(intro.size(), std::size_t(compared_frames)) << SDL_GetError();
    ASSERT_EQ(display_format.depth, depth);
    for (int f = 0; f < compared_frames; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "frames/frame-%06d.png", f);
        const Bytes captured = read_png_rgb(name);
        ASSERT_EQ(captured.size(), rgb_bytes) << name << " is missing or not a plain RGB PNG";
        std::size_t differing = 0, first = 0;
        for (std::size_t i = 0; i < rgb_bytes; i += 3)
            if (std::memcmp(&captured[i], &intro[f][i], 3) != 0 && differing++ == 0)
                first = i / 3;
        EXPECT_EQ(differing, 0u) << "frame " << f << ", first at x " << first % 640 << " y " << first / 640;
    }
    EXPECT_FALSE(exists("frames/frame-000045.png"));
    // The inputs acted on the intro's side, so the frames after them were not the untouched ones.
    EXPECT_EQ(controls.scroll_speed, 3);
    EXPECT_EQ(controls.star_speed, 23);
    EXPECT_EQ(controls.tan_wave, 1);
    EXPECT_EQ(controls.wave_period, 105.0);
    EXPECT_EQ(controls.wave_amplitude, 90.0);
}

INSTANTIATE_TEST_SUITE_P(Depths, CaptureFrames, ::testing::Values(16, 32));

struct WavShape {
    std::uint32_t format, channels, rate, bits, data_bytes;
};

WavShape wav_shape(const Bytes& wav)
{
    auto le = [&](int at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | wav[at + i];
        return v;
    };
    if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(&wav[8], "WAVEfmt ", 8) != 0 ||
        std::memcmp(&wav[36], "data", 4) != 0 || le(4, 4) != wav.size() - 8)
        return {};
    return {le(20, 2), le(22, 2), le(24, 4), le(34, 2), le(40, 4)};
}

std::vector<std::int16_t> samples_of(const Bytes& bytes, std::size_t from)
{
    std::vector<std::int16_t> samples((bytes.size() - from) / 2);
    std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
}

// The intro's player on SDL's disk writer, until the file holds count samples of the song after the
// silence the device writes before the song starts. Returns the samples from the song's first on.
std::vector<std::int16_t> intro_music(std::size_t count)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "intro.raw", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::int32_t size = 0;
    const unsigned char* song = archive_fetch("chip-huora.xm", &size);
    if (!open_audio() || !song || !play_music(song, size))
        return {};
    std::vector<std::int16_t> all;
    std::size_t start = 0;
    for (int tries = 0; tries < 2000; ++tries) {   // a deadline, not a measurement
        SDL_Delay(10);
        all = samples_of(read_file("intro.raw"), 0);
        for (start = 0; start < all.size() && all[start] == 0; ++start) {
        }
        if (all.size() >= start + count)
            break;
    }
    close_music();
    if (all.size() < start + count)
        return {};
    // Align on the first sample of the song: the capture's first sample is its first too.
    start -= start % 2;
    return std::vector<std::int16_t>(all.begin() + start, all.begin() + start + count);
}

TEST(CaptureSound, IsTheIntrosMusicFromItsStartInStepWithTheFrames)
{
    ScratchFolder scratch;
    ASSERT_EQ(run_capture({"--frames-only", "--seconds", "0.75", "long"}).status, 0);
    ASSERT_EQ(run_capture({"--frames-only", "--seconds", "0.5", "short"}).status, 0);
    const Bytes long_wav = read_file("long/soundtrack.wav");
    const Bytes short_wav = read_file("short/soundtrack.wav");
    const WavShape shape = wav_shape(long_wav);
    EXPECT_EQ(shape.format, 1u);
    EXPECT_EQ(shape.channels, 2u);
    EXPECT_EQ(shape.rate, 44100u);
    EXPECT_EQ(shape.bits, 16u);
    EXPECT_EQ(shape.data_bytes, 45u * samples_per_frame * bytes_per_sample_frame);
    EXPECT_EQ(wav_shape(short_wav).data_bytes, 30u * samples_per_frame * bytes_per_sample_frame);

    // Both start at the song's start and render the same sound: the shorter is the longer's start.
    const std::vector<std::int16_t> longer = samples_of(long_wav, 44), shorter = samples_of(short_wav, 44);
    ASSERT_EQ(shorter.size(), 30u * samples_per_frame * 2);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));

    // The intro dithers its sound by a step or two; a shifted or different start differs by far more.
    const std::vector<std::int16_t> intro = intro_music(longer.size());
    ASSERT_EQ(intro.size(), longer.size());
    int worst = 0;
    for (std::size_t i = 0; i < longer.size(); ++i)
        worst = std::max(worst, std::abs(int(intro[i]) - int(longer[i])));
    EXPECT_LE(worst, 2);
    EXPECT_GT(*std::max_element(longer.begin(), longer.end()), 1000) << "the song is not silent";
}

// ffprobe's key=value lines for each stream, in stream order.
std::vector<std::map<std::string, std::string>> probe_streams(const std::string& file)
{
    const ProgramRun run = run_program("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                                                   "stream=codec_type,codec_name,width,height,r_frame_rate,"
                                                   "nb_read_frames,duration",
                                                   "-of", "default=noprint_wrappers=1", file});
    std::vector<std::map<std::string, std::string>> streams;
    std::size_t at = 0;
    while (at < run.out.size()) {
        std::size_t end = run.out.find('\n', at);
        if (end == std::string::npos)
            end = run.out.size();
        const std::string line = run.out.substr(at, end - at);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            if (line.compare(0, equals, "codec_name") == 0)
                streams.emplace_back();
            if (!streams.empty())
                streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
        }
        at = end + 1;
    }
    return streams;
}

TEST(CaptureMp4, OneSecondIsSixtyFramesAtSixtyPerSecondWithItsSound)
{
    ScratchFolder scratch;
    const ProgramRun run = run_capture({"--seconds", "1", "--input", "30:key:space", "one.mp4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto streams = probe_streams("one.mp4");
    ASSERT_EQ(streams.size(), 2u);
    const auto& video = streams[0];
    const auto& audio = streams[1];
    EXPECT_EQ(video.at("codec_type"), "video");
    EXPECT_EQ(video.at("codec_name"), "h264");
    EXPECT_EQ(video.at("width"), "640");
    EXPECT_EQ(video.at("height"), "480");
    EXPECT_EQ(video.at("r_frame_rate"), "60/1");
    EXPECT_EQ(video.at("nb_read_frames"), "60");
    EXPECT_NEAR(std::atof(video.at("duration").c_str()), 1.0, 1e-6);
    EXPECT_EQ(audio.at("codec_type"), "audio");
    EXPECT_EQ(audio.at("codec_name"), "aac");
    // The sound may end within one AAC packet (1024 samples) of the last frame, no further.
    EXPECT_NEAR(std::atof(audio.at("duration").c_str()), 1.0, 1024.0 / 44100.0);
}

// Runs that succeed: how many frames and how much sound land in which folder.
struct ShapeCase {
    const char* name;
    std::vector<std::string> args;
    const char* path;     // replaces PATH when not null
    const char* folder;   // where the frames must appear
    int frames;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class CaptureShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureShape, WritesTheFramesAndTheirSound)
{
    const ShapeCase& c = GetParam();
    const std::string script = "# the viewer\n3:key:left 4:mouse:-8\n\n8:key:escape   # and out\n";
    write_file("inputs.txt", Bytes(script.begin(), script.end()));
    const ProgramRun run = run_capture(c.args, c.path);
    ASSERT_EQ(run.status, 0) << run.err;
    char name[64];
    for (int f = 0; f < c.frames; ++f) {
        std::snprintf(name, sizeof name, "%s/frame-%06d.png", c.folder, f);
        EXPECT_TRUE(exists(name)) << name;
    }
    std::snprintf(name, sizeof name, "%s/frame-%06d.png", c.folder, c.frames);
    EXPECT_FALSE(exists(name)) << name;
    const WavShape shape = wav_shape(read_file(std::string(c.folder) + "/soundtrack.wav"));
    EXPECT_EQ(shape.data_bytes, std::uint32_t(c.frames * samples_per_frame * bytes_per_sample_frame));
}

const ShapeCase shape_cases[] = {
    {"SecondsRoundToWholeFrames", {"--frames-only", "--seconds", "0.1", "out"}, nullptr, "out", 6},
    {"EscapeEndsTheCaptureAfterItsFrame",
     {"--frames-only", "--seconds", "1", "--input", "20:key:escape", "out"},
     nullptr,
     "out",
     21},
    {"ScriptFileWithCommentsAndBlankLines",
     {"--frames-only", "--seconds", "1", "--script", "inputs.txt", "out"},
     nullptr,
     "out",
     9},
    {"SixteenBits", {"--frames-only", "--depth", "16", "--seconds", "0.05", "out"}, nullptr, "out", 3},
    {"DefaultFolder", {"--frames-only", "--seconds", "0.05"}, nullptr, "copperline-frames", 3},
    {"TheShowcaseScript",
     {"--frames-only", "--seconds", "0.1", "--script", COPPERLINE_SOURCE_DIR "/docs/showcase.script", "out"},
     nullptr,
     "out",
     6},
    {"NoOutputAndNoFfmpegFallsBackToFrames", {"--seconds", "0.05"}, "/nonexistent", "copperline-frames", 3},
};

INSTANTIATE_TEST_SUITE_P(Runs, CaptureShape, ::testing::ValuesIn(shape_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs that must fail at once: one line on standard error, a non-zero status, no MP4 left behind.
// A script that is not a regular file or is too large is refused before anything is read from it.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    const char* path;      // replaces PATH when not null
    int status;            // 2 for a bad command line, 1 for what cannot be done
    const char* message;   // part of the one line
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CaptureErrors : public ::testing::TestWithParam<ErrorCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureErrors, OneLineAndAFailingStatus)
{
    const ErrorCase& c = GetParam();
    write_file("plain-file", {'x'});
    std::string crowded;
    for (int i = 0; i <= 100; ++i)
        crowded += "5:key:left\n";
    write_file("crowded.txt", Bytes(crowded.begin(), crowded.end()));
    std::string big(1024 * 1024 + 1, '#');
    big[0] = '\n';
    write_file("big.txt", Bytes(big.begin(), big.end()));
    mkfifo("fifo.txt", 0644);
    mkdir("folder.mp4", 0777);   // nobody writes it: opening it to read would wait for ever
    mkdir("tools", 0777);
    mkdir("tools/ffmpeg", 0777);   // searchable, as an executable is, but no program
    const char nul_script[] = "5:key:le\0ft 9:key:left\n";
    write_file("nul.txt", Bytes(nul_script, nul_script + sizeof nul_script - 1));
    const ProgramRun run = run_capture(c.args, c.path);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind("copperline-capture: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(exists("out.mp4"));
    EXPECT_FALSE(exists("copperline.mp4"));
}

const ErrorCase error_cases[] = {
    {"MissingFolderForTheMp4",
     {"--seconds", "0.1", "no-such-folder/out.mp4"},
     nullptr,
     1,
     "cannot write no-such-folder/out.mp4"},
    {"VideoNamedLikeAFolder",
     {"--seconds", "0.1", "folder.mp4"},
     nullptr,
     1,
     "cannot write folder.mp4: it is a folder"},
    {"FrameFolderUnderAFile",
     {"--frames-only", "--seconds", "0.1", "plain-file/frames"},
     nullptr,
     1,
     "cannot make the folder plain-file/frames"},
    {"Mp4AskedWithoutFfmpeg", {"--seconds", "0.1", "out.mp4"}, "/nonexistent", 1, "ffmpeg is not on PATH"},
    {"OnlyAFolderNamedFfmpegOnPath", {"--seconds", "0.1", "out.mp4"}, "tools", 1, "ffmpeg is not on PATH"},
    {"DepthNotDrawn", {"--depth", "24"}, nullptr, 2, "--depth wants 16 or 32"},
    {"NoFrameAtAll", {"--seconds", "0.001"}, nullptr, 2, "--seconds wants"},
    {"SecondsNotANumber", {"--seconds", "ten"}, nullptr, 2, "--seconds wants"},
    {"SecondsInHexadecimal", {"--seconds", "0x10"}, nullptr, 2, "--seconds wants"},
    {"SecondsAfterABlank", {"--seconds", " 2"}, nullptr, 2, "--seconds wants"},
    {"StartInHexadecimal", {"--start", "0x1"}, nullptr, 2, "--start wants"},
    {"OptionWithoutItsValue", {"--seconds"}, nullptr, 2, "needs a value"},
    {"UnknownKey", {"--input", "5:key:tab"}, nullptr, 2, "unknown key"},
    {"NoFrameNumber", {"--input", "soon:key:left"}, nullptr, 2, "no frame number"},
    {"RangeBackwards", {"--input", "9-3:key:left"}, nullptr, 2, "no frame number"},
    {"FramePastTheLastOne", {"--input", "100000001:key:left"}, nullptr, 2, "no frame number (0 to 100000000"},
    {"RangePastTheLastFrame", {"--input", "5-100000001:key:left"}, nullptr, 2, "(0 to 100000000"},
    {"NulByteInAScript", {"--script", "nul.txt"}, nullptr, 2, "nul.txt: input '5:key:le\\x00ft': unknown key ("},
    {"MouseNotANumber", {"--input", "5:mouse:fast"}, nullptr, 2, "mouse motion"},
    {"UnknownInputKind", {"--input", "5:joystick:1"}, nullptr, 2, "key or mouse"},
    {"MoreInputsThanTheQueueHolds", {"--script", "crowded.txt"}, nullptr, 2, "more than 100 inputs at frame 5"},
    {"MissingScript", {"--script", "no-such-script"}, nullptr, 2, "cannot read the input script"},
    {"UnknownOption", {"--fast"}, nullptr, 2, "unknown option --fast"},
    {"TwoOutputs", {"a.mp4", "b.mp4"}, nullptr, 2, "more than one output"},
    {"FramesOnlyIntoAnMp4Name", {"--frames-only", "out.mp4"}, nullptr, 2, "writes a folder"},
    {"OutputOfNoKnownKind", {"out.avi"}, nullptr, 2, "must end in .mp4, .mkv, .webm or .gif"},
    {"OutputWithoutExtension", {"out"}, nullptr, 2, "must end in .mp4, .mkv, .webm or .gif"},
    {"FramesOnlyIntoAGifName", {"--frames-only", "out.gif"}, nullptr, 2, "writes a folder"},
    {"ScriptIsAFolder", {"--script", "."}, nullptr, 2, "the input script . is not a regular file"},
    {"ScriptIsADevice", {"--script", "/dev/zero"}, nullptr, 2, "is not a regular file"},
    {"ScriptIsAFifo", {"--script", "fifo.txt"}, nullptr, 2, "is not a regular file"},
    {"ScriptOverAMegabyte", {"--script", "big.txt"}, nullptr, 2, "the input script big.txt is larger than 1 MB"},
    {"ScaleTooLarge", {"--scale", "5"}, nullptr, 2, "--scale wants 1, 2, 3 or 4"},
    {"ScaleZero", {"--scale", "0"}, nullptr, 2, "--scale wants"},
    {"CrfNotANumber", {"--crf", "good"}, nullptr, 2, "--crf wants"},
    {"CrfPastH264sRange", {"--crf", "60", "out.mp4"}, nullptr, 2, "--crf wants 0 to 51 for H.264"},
    {"CrfWithLossless", {"--crf", "10", "--lossless", "out.mkv"}, nullptr, 2, "does not go with --lossless"},
    {"CrfForAGif", {"--crf", "10", "out.gif"}, nullptr, 2, "does not go with --lossless, .gif"},
    {"LosslessGif", {"--lossless", "out.gif"}, nullptr, 2, "--lossless cannot be a GIF"},
    {"ForceWithoutFrames", {"--force", "out.mp4"}, nullptr, 2, "--force is for --frames-only"},
    {"StartNotANumber", {"--start", "soon"}, nullptr, 2, "--start wants"},
    {"StartNegative", {"--start", "-1"}, nullptr, 2, "--start wants"},
    {"StartPastTheSong", {"--start", "3000", "--frames-only", "late"}, nullptr, 1, "is past the end of the song"},
    {"NameLikeAnOption",
     {"-y.mp4"},
     nullptr,
     2,
     "unknown option -y.mp4 (a file name that starts with '-' goes after --)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaptureErrors, ::testing::ValuesIn(error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --help and the man page give the default quality the code gives ffmpeg, for H.264 and for VP9.
TEST(CaptureDocs, NameTheDefaultQualityTheCodeUses)
{
    const std::string h264 = std::to_string(default_crf(OutputKind::mp4));
    const std::string vp9 = std::to_string(default_crf(OutputKind::webm));
    EXPECT_EQ(default_crf(OutputKind::mkv), default_crf(OutputKind::mp4));
    const std::string usage = capture_usage();
    EXPECT_NE(usage.find("(default " + h264 + "; .webm " + vp9 + ")"), std::string::npos) << usage;
    const std::string man = text_of(COPPERLINE_SOURCE_DIR "/dist/copperline-capture.1.in");
    EXPECT_NE(man.find("(default " + h264 + "; for .webm " + vp9 + ")"), std::string::npos);
}

}   // namespace
