// test_capture_outputs.cpp -- what copperline-capture writes for each option: the kinds of file by
// extension, lossless frames decoded back pixel for pixel, the enlargement, the default quality,
// --start, --crf, the progress lines, the frame folder's refusal and --force, the bounded inputs.
// Frames are compared through ffmpeg's own decoder against the tool's PNG frames, which
// test_capture pins to the intro's run_frame.
#include "tests/support/bmp_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
const std::vector<std::string> inputs = {"--input", "3-6:key:left",   "--input", "8:key:space",
                                         "--input", "10-14:key:down", "--input", "12:mouse:60"};

ProgramRun capture(std::vector<std::string> args, const ProgramSettings& settings = {})
{
    args.insert(args.begin(), inputs.begin(), inputs.end());
    return run_program(CAPTURE_EXECUTABLE, args, settings);
}

// Every frame of a video or of a PNG sequence, decoded by ffmpeg to rgb24, one after another.
Bytes decoded_rgb(const std::string& input)
{
    const ProgramRun run = run_program("ffmpeg", {"-v", "error", "-y", "-i", input, "-fps_mode", "passthrough", "-f",
                                                  "rawvideo", "-pix_fmt", "rgb24", "decoded.rgb"});
    EXPECT_EQ(run.status, 0) << run.err;
    return read_file("decoded.rgb");
}

std::string probe(const std::string& file, const std::string& entries)
{
    return run_program("ffprobe", {"-v", "error", "-show_entries", entries, "-of", "csv=p=0", file}).out;
}

constexpr std::size_t frame_bytes = 640 * 480 * 3;

struct LosslessCase {
    const char* name;
    const char* file;
    const char* depth;
};

void PrintTo(const LosslessCase& c, std::ostream* os) { *os << c.name; }

class CaptureLossless : public ::testing::TestWithParam<LosslessCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureLossless, DecodesToExactlyTheDrawnPixels)
{
    const LosslessCase& c = GetParam();
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--depth", c.depth, "--seconds", "0.3", "frames"}).status, 0);
    const ProgramRun run = capture({"--quiet", "--lossless", "--depth", c.depth, "--seconds", "0.3", c.file});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes drawn = decoded_rgb("frames/frame-%06d.png");
    const Bytes video = decoded_rgb(c.file);
    ASSERT_EQ(drawn.size(), 18 * frame_bytes);
    ASSERT_EQ(video.size(), drawn.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        differing += drawn[i] != video[i];
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CaptureLossless,
                         ::testing::Values(LosslessCase{"H264Rgb32", "out.mp4", "32"},
                                           LosslessCase{"H264Rgb16", "out.mp4", "16"},
                                           LosslessCase{"Ffv1Mkv", "out.mkv", "32"},
                                           LosslessCase{"Vp9Webm16", "out.webm", "16"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The codecs, size and chroma each kind gets.
struct KindCase {
    const char* name;
    std::vector<std::string> args;
    const char* file;
    const char* streams;   // ffprobe's codec_name,width,height,pix_fmt per stream
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class CaptureKinds : public ::testing::TestWithParam<KindCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureKinds, HoldTheirCodecsAndSize)
{
    const KindCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quiet", "--seconds", "0.2", c.file});
    const ProgramRun run = capture(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe(c.file, "stream=codec_name,width,height,pix_fmt"), c.streams);
}

const KindCase kind_cases[] = {
    {"Mp4", {}, "out.mp4", "h264,640,480,yuv444p\naac\n"},
    {"Mp4AnyCase", {}, "OUT.MP4", "h264,640,480,yuv444p\naac\n"},
    {"Mp4Scaled2", {"--scale", "2"}, "out.mp4", "h264,1280,960,yuv420p\naac\n"},
    {"Mp4Scaled3", {"--scale", "3"}, "out.mp4", "h264,1920,1440,yuv420p\naac\n"},
    {"Mkv", {}, "out.mkv", "h264,640,480,yuv444p\nflac\n"},
    {"MkvLosslessScaled", {"--lossless", "--scale", "2"}, "out.mkv", "ffv1,1280,960,bgr0\nflac\n"},
    {"Webm", {}, "out.webm", "vp9,640,480,yuv444p\nopus\n"},
    {"Gif", {}, "out.gif", "gif,640,480,bgra\n"},
    {"GifScaled", {"--scale", "2"}, "out.gif", "gif,1280,960,bgra\n"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CaptureKinds, ::testing::ValuesIn(kind_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --scale 2: every screen pixel a 2x2 block of its own colour, in a PNG frame and in lossless video.
TEST(CaptureScale, EnlargesByNearestNeighbour)
{
    ScratchFolder scratch;
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--seconds", "0.1", "small"}).status, 0);
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--scale", "2", "--seconds", "0.1", "large"}).status, 0);
    ASSERT_EQ(capture({"--quiet", "--lossless", "--scale", "2", "--seconds", "0.1", "large.mkv"}).status, 0);
    const Bytes small = decoded_rgb("small/frame-%06d.png");
    const Bytes large_png = decoded_rgb("large/frame-%06d.png");
    const Bytes large_video = decoded_rgb("large.mkv");
    ASSERT_EQ(small.size(), 6 * frame_bytes);
    ASSERT_EQ(large_png.size(), 4 * small.size());
    EXPECT_TRUE(large_video == large_png);
    std::size_t differing = 0;
    for (std::size_t f = 0; f < 6; ++f)
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 1280; ++x)
                differing += std::memcmp(&large_png[f * 4 * frame_bytes + (std::size_t(y) * 1280 + x) * 3],
                                         &small[f * frame_bytes + (std::size_t(y / 2) * 640 + x / 2) * 3], 3) != 0;
    EXPECT_EQ(differing, 0u);
}

// ffmpeg's PSNR of a video against the drawn frames, over all frames and channels.
double psnr_against_frames(const std::string& video, const std::string& frames, int scale = 1)
{
    const std::string enlarge =
        "scale=iw*" + std::to_string(scale) + ":ih*" + std::to_string(scale) + ":flags=neighbor,";
    const ProgramRun run = run_program("ffmpeg", {"-v", "info", "-i", video, "-framerate", "60", "-i", frames, "-lavfi",
                                                  "[0:v]format=rgb24[a];[1:v]" + enlarge + "format=rgb24[b];[a][b]psnr",
                                                  "-f", "null", "-"});
    const std::size_t at = run.err.find("average:");
    return at == std::string::npos ? 0.0 : std::atof(run.err.c_str() + at + 8);
}

// The default quality keeps the small font's colours (4:4:4 at CRF 18), well above the 32.7 dB that
// 4:2:0 at CRF 24 gave (about 36.5 dB on these first frames); --crf 40 is far worse, and x264 is
// told the number.
TEST(CaptureQuality, DefaultIsCleanAndCrfSetsIt)
{
    ScratchFolder scratch;
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--seconds", "0.5", "frames"}).status, 0);
    ASSERT_EQ(capture({"--quiet", "--seconds", "0.5", "default.mp4"}).status, 0);
    ASSERT_EQ(capture({"--quiet", "--crf", "40", "--seconds", "0.5", "rough.mp4"}).status, 0);
    const double clean = psnr_against_frames("default.mp4", "frames/frame-%06d.png");
    const double rough = psnr_against_frames("rough.mp4", "frames/frame-%06d.png");
    EXPECT_GT(clean, 34.0);
    EXPECT_LT(rough, clean - 5.0);
    EXPECT_NE(text_of("default.mp4").find("crf=18.0"), std::string::npos);
    EXPECT_NE(text_of("rough.mp4").find("crf=40.0"), std::string::npos);
    // Enlarged, 4:2:0 after the enlargement: as clean against the enlarged frames.
    for (int scale : {2, 3}) {
        ASSERT_EQ(capture({"--quiet", "--scale", std::to_string(scale), "--seconds", "0.5", "large.mp4"}).status, 0);
        EXPECT_GT(psnr_against_frames("large.mp4", "frames/frame-%06d.png", scale), 34.0) << "scale " << scale;
    }
}

// --start 0.5: the frames and the sound from the show's frame 30 on, as a run from 0 has them there.
TEST(CaptureStart, BeginsAtThatFrameOfTheShowWithItsSound)
{
    ScratchFolder scratch;
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--seconds", "0.75", "whole"}).status, 0);
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--start", "0.5", "--seconds", "0.25", "part"}).status, 0);
    char whole[64], part[64];
    for (int f = 0; f < 15; ++f) {
        std::snprintf(whole, sizeof whole, "whole/frame-%06d.png", f + 30);
        std::snprintf(part, sizeof part, "part/frame-%06d.png", f);
        EXPECT_TRUE(read_file(whole) == read_file(part)) << part;
    }
    EXPECT_FALSE(exists("part/frame-000015.png"));
    const Bytes all = read_file("whole/soundtrack.wav"), tail = read_file("part/soundtrack.wav");
    ASSERT_EQ(tail.size(), 44u + 15 * 735 * 4);
    ASSERT_EQ(all.size(), 44u + 45 * 735 * 4);
    EXPECT_TRUE(std::equal(tail.begin() + 44, tail.end(), all.begin() + 44 + 30 * 735 * 4));
}

// Progress in a log: plain lines, no carriage return, a last line with the count; --quiet: nothing.
TEST(CaptureProgress, IsPlainLinesOffATerminalAndNothingWhenQuiet)
{
    ScratchFolder scratch;
    const ProgramRun run = capture({"--frames-only", "--seconds", "1", "frames"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\n');
    const std::size_t last = run.err.rfind('\n', run.err.size() - 2);
    const std::string last_line = run.err.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(last_line.rfind("copperline-capture: 60/60 frames in ", 0), 0u) << last_line;
    EXPECT_NE(run.out.find("60 frames (1.00 s)"), std::string::npos) << run.out;

    const ProgramRun quiet = capture({"--quiet", "--frames-only", "--force", "--seconds", "1", "frames"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");
}

// A frame folder that holds files is refused; --force clears this tool's own files and no others.
TEST(CaptureFolder, RefusesOldFilesAndForceClearsOnlyItsOwn)
{
    ScratchFolder scratch;
    ASSERT_EQ(capture({"--quiet", "--frames-only", "--seconds", "0.5", "frames"}).status, 0);
    write_file("frames/notes.txt", {'k', 'e', 'e', 'p'});
    write_file("frames/frame-000123.png.part", {'x'});
    const Bytes old_first = read_file("frames/frame-000000.png");

    const ProgramRun refused = capture({"--quiet", "--frames-only", "--seconds", "0.1", "frames"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("already holds"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_TRUE(exists("frames/frame-000029.png"));
    EXPECT_TRUE(read_file("frames/frame-000000.png") == old_first);

    const ProgramRun forced = capture({"--quiet", "--frames-only", "--force", "--seconds", "0.1", "frames"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(exists("frames/frame-000005.png"));
    EXPECT_FALSE(exists("frames/frame-000006.png")) << "a stale frame of the earlier capture";
    EXPECT_FALSE(exists("frames/frame-000029.png")) << "a stale frame of the earlier capture";
    EXPECT_FALSE(exists("frames/frame-000123.png.part"));
    EXPECT_EQ(file_size("frames/soundtrack.wav"), 44 + 6 * 735 * 4);
    EXPECT_EQ(text_of("frames/notes.txt"), "keep");
}

// A successful capture replaces a file of its name; '--' lets that name begin with '-'.
TEST(CaptureReplace, ASuccessfulRunReplacesTheFileEvenOneNamedLikeAnOption)
{
    ScratchFolder scratch;
    write_file("-y.mp4", {'o', 'l', 'd'});
    const ProgramRun as_option = capture({"--quiet", "--seconds", "0.1", "-y.mp4"});
    EXPECT_EQ(as_option.status, 2);
    EXPECT_NE(as_option.err.find("unknown option -y.mp4"), std::string::npos) << as_option.err;
    EXPECT_EQ(text_of("-y.mp4"), "old");
    const ProgramRun run = capture({"--quiet", "--seconds", "0.1", "--", "-y.mp4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe("file:-y.mp4", "stream=codec_name"), "h264\naac\n");
}

// An output name as long as a file name may be: the temporary name beside it is cut to fit.
TEST(CaptureReplace, ANameAtTheLengthLimitKeepsItsTemporaryNameWithinIt)
{
    ScratchFolder scratch;
    const std::string path = install_stand_in("for fd; do cat /dev/fd/$fd >/dev/null & done\nwait\n"
                                              "echo \"$out\" >seen\necho video >\"$out\"\n");
    ProgramSettings settings;
    settings.path = path.c_str();
    const std::string ascii = std::string(251, 'a') + ".mp4";
    std::string accented;   // two-byte characters, so that the cut could fall inside one
    while (accented.size() < 250)
        accented += "\xc3\xa4";
    accented += ".mp4";
    for (const std::string& name : {ascii, accented}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--quiet", "--seconds", "0.1", name}, settings);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(text_of(name), "video\n");
        const std::string temporary = text_of("seen");   // the name ffmpeg was given, and a newline
        EXPECT_LE(temporary.size(), 256u) << temporary;
        EXPECT_EQ(temporary.compare(0, 11, "." + name.substr(0, 10)), 0) << temporary;
        EXPECT_EQ(temporary.compare(temporary.size() - 6, 6, ".part\n"), 0) << temporary;
        EXPECT_EQ(temporary.find("\xc3."), std::string::npos) << "a character cut in half: " << temporary;
    }
}

// A held key for a hundred million frames is one entry: little memory, and the first frame at once.
// The range past the end acts as one that ends with the capture.
TEST(CaptureInputs, ARangeCostsItsEntryNotItsFrames)
{
    ScratchFolder scratch;
    const std::string path =
        install_stand_in("for fd; do cat /dev/fd/$fd >/dev/null & done\nwait\necho video >\"$out\"\n");
    ProgramSettings settings;
    settings.path = path.c_str();
    const ProgramRun run = run_program(
        CAPTURE_EXECUTABLE,
        {"--quiet", "--input", "0-100000000:key:left", "--input", "0-100000000:mouse:1", "--seconds", "0.1", "out.mp4"},
        settings);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.max_rss_kb, 50 * 1024);
    EXPECT_LT(run.seconds, 10.0);   // a deadline: a vector of every frame took 21 s and 6 GB

    ASSERT_EQ(run_program(CAPTURE_EXECUTABLE, {"--quiet", "--frames-only", "--input", "3-100000000:key:left",
                                               "--seconds", "0.5", "clipped"})
                  .status,
              0);
    ASSERT_EQ(run_program(CAPTURE_EXECUTABLE,
                          {"--quiet", "--frames-only", "--input", "3-29:key:left", "--seconds", "0.5", "exact"})
                  .status,
              0);
    EXPECT_TRUE(read_file("clipped/frame-000029.png") == read_file("exact/frame-000029.png"));
}

}   // namespace
