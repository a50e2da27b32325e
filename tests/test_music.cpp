// test_music.cpp -- the module player on SDL's disk writer, on a missing driver, on bad bytes, and
// the committed module itself: its length and size, its loop, its levels and what two loaders say.
#include "music/music.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr int frame_bytes = 4;          // 16-bit stereo
constexpr double silence_rms = 300.0;   // about -40 dBFS; the song runs near -16 dBFS

using Bytes = std::vector<unsigned char>;

Bytes read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes committed_module() { return read_bytes(std::string(COPPERLINE_SOURCE_DIR) + "/assets/data/chip-huora.xm"); }

// Renders stereo frames at `rate` into all of samples, or until the song ends; frames rendered.
std::size_t render_into(openmpt_module* module, std::vector<std::int16_t>& samples)
{
    std::size_t frames = 0;
    while (frames < samples.size() / 2) {
        const std::size_t got = openmpt_module_read_interleaved_stereo(module, rate, samples.size() / 2 - frames,
                                                                       samples.data() + frames * 2);
        if (got == 0)
            break;
        frames += got;
    }
    return frames;
}

openmpt_module* load_module(const Bytes& bytes)
{
    return openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                              openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
}

double module_seconds(const Bytes& bytes)
{
    openmpt_module* module = load_module(bytes);
    if (!module)
        return 0.0;
    const double seconds = openmpt_module_get_duration_seconds(module);
    openmpt_module_destroy(module);
    return seconds;
}

long file_size(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

std::vector<std::int16_t> read_samples(const std::string& path)
{
    const Bytes bytes = read_bytes(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

// RMS of both channels over [from, from + seconds), from counted in frames.
double rms(const std::vector<std::int16_t>& samples, std::size_t from, double seconds)
{
    const std::size_t count = static_cast<std::size_t>(seconds * rate) * 2;
    double sum = 0.0;
    for (std::size_t i = from * 2; i < from * 2 + count && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

// The device writes silence while paused, so the song starts at the first sound.
std::size_t first_sound_frame(const std::vector<std::int16_t>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0)
            return i / 2;
    return samples.size() / 2;
}

struct DiskOutput {
    std::string folder;
    std::string file;
};

DiskOutput use_disk_audio()
{
    char folder[] = "/tmp/copperline-music-XXXXXX";
    DiskOutput out;
    if (mkdtemp(folder))
        out.folder = folder;
    out.file = out.folder + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);   // write as fast as the module renders
    return out;
}

void remove_disk_output(const DiskOutput& out)
{
    std::remove(out.file.c_str());
    rmdir(out.folder.c_str());
}

// Waits until the writer has put `frames` frames after the first sound on disk, or gives up after
// a generous while; the caller checks what it got.
std::vector<std::int16_t> wait_for_audio(const std::string& file, std::size_t frames)
{
    std::vector<std::int16_t> samples;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (file_size(file) >= static_cast<long>(frames * frame_bytes)) {
            samples = read_samples(file);
            if (samples.size() / 2 >= first_sound_frame(samples) + frames)
                return samples;
        }
        SDL_Delay(10);
    }
    return read_samples(file);
}

}   // namespace

TEST(MusicDisk, PlaysTheCommittedModuleAndGoesOnPastItsEnd)
{
    const DiskOutput out = use_disk_audio();
    ASSERT_FALSE(out.folder.empty());
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(open_audio(), 1);

    const Bytes original = committed_module();
    const double song_seconds = module_seconds(original);
    ASSERT_GT(song_seconds, 0.0);
    Bytes caller_bytes = original;
    ASSERT_EQ(play_music(caller_bytes.data(), static_cast<std::int32_t>(caller_bytes.size())), 1);
    EXPECT_EQ(caller_bytes, original);
    // The player must hold its own copy: the caller may reuse its buffer at once.
    std::fill(caller_bytes.begin(), caller_bytes.end(), 0);

    const double checked_after_end = 3.0;
    const std::size_t wanted = static_cast<std::size_t>((song_seconds + checked_after_end) * rate);
    const std::vector<std::int16_t> samples = wait_for_audio(out.file, wanted);
    close_music();
    remove_disk_output(out);

    const std::size_t start = first_sound_frame(samples);
    ASSERT_GE(samples.size() / 2, start + wanted) << "the disk writer stopped early";
    EXPECT_GT(rms(samples, start, 1.0), silence_rms) << "the song's first second";
    for (double at = song_seconds + 0.5; at < song_seconds + checked_after_end; at += 0.5) {
        const std::size_t from = start + static_cast<std::size_t>(at * rate);
        EXPECT_GT(rms(samples, from, 0.5), silence_rms) << "silent at " << at << " s: it did not loop";
    }
}

TEST(MusicDevice, PlaysAtOnceAndCloseReleasesEverything)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(open_audio(), 1);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);

    const Bytes module = committed_module();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int played = play_music(module.data(), static_cast<std::int32_t>(module.size()));
    EXPECT_TRUE(music_playing);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING) << "it must start with no further call";
    close_music();
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(printed, "");
    EXPECT_FALSE(music_playing);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    close_music();   // a second close has nothing left to do
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(MusicDevice, MissingDriverGivesNoDeviceQuietly)
{
    setenv("SDL_AUDIODRIVER", "copperline-no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int opened = open_audio();
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing may stay open after a failure";
    EXPECT_EQ(printed, "");
}

struct BadModule {
    const char* name;
    Bytes bytes;
    bool null_pointer;
};

std::ostream& operator<<(std::ostream& out, const BadModule& bad) { return out << bad.name; }

class MusicBadBytes : public testing::TestWithParam<BadModule> {};

TEST_P(MusicBadBytes, AreRefusedAndLeaveTheDeviceAlone)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(open_audio(), 1);

    const BadModule& bad = GetParam();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int played =
        play_music(bad.null_pointer ? nullptr : bad.bytes.data(), static_cast<std::int32_t>(bad.bytes.size()));
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(played, 0);
    EXPECT_FALSE(music_playing);
    EXPECT_EQ(printed, "");

    // With no module, close_music makes no call: the device stays open and paused.
    close_music();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(music_playing);
}

Bytes noise_bytes(std::size_t count)
{
    Bytes bytes(count);
    std::uint32_t state = 12345;
    for (unsigned char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    return bytes;
}

Bytes first_bytes(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicBadBytes,
                         testing::Values(BadModule{"noise", noise_bytes(4096), false},
                                         BadModule{"text", Bytes{'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'}, false},
                                         BadModule{"cut_in_header", first_bytes(committed_module(), 48), false},
                                         BadModule{"empty", Bytes{}, false},
                                         BadModule{"null_pointer", noise_bytes(64), true}),
                         [](const testing::TestParamInfo<BadModule>& info) { return std::string(info.param.name); });

TEST(MusicModule, CommittedModuleHasItsChannelsLengthAndSize)
{
    const Bytes bytes = committed_module();
    EXPECT_LT(bytes.size(), 64u * 1024u);
    openmpt_module* module = load_module(bytes);
    ASSERT_NE(module, nullptr);
    EXPECT_GE(openmpt_module_get_num_channels(module), 4);
    const double seconds = openmpt_module_get_duration_seconds(module);
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    openmpt_module_destroy(module);
}

// Rendered straight through libopenmpt: every half second across the loop point has sound.
TEST(MusicModule, CommittedModuleLoopsWithoutAGap)
{
    const Bytes bytes = committed_module();
    openmpt_module* module = load_module(bytes);
    ASSERT_NE(module, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(module);
    openmpt_module_set_repeat_count(module, 1);
    openmpt_module_set_position_seconds(module, seconds - 2.0);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(4.0 * rate) * 2);
    const std::size_t frames = render_into(module, samples);
    openmpt_module_destroy(module);
    ASSERT_EQ(frames, samples.size() / 2) << "the song ended instead of looping";
    for (double at = 0.0; at < 4.0; at += 0.5)
        EXPECT_GT(rms(samples, static_cast<std::size_t>(at * rate), 0.5), silence_rms)
            << "silent " << at - 2.0 << " s from the loop point";
}

namespace {

// The whole song rendered once through libopenmpt, then on past the loop point for `extra` s.
std::vector<std::int16_t> render_song(const Bytes& bytes, double extra, double* song_seconds)
{
    openmpt_module* module = load_module(bytes);
    if (!module)
        return {};
    *song_seconds = openmpt_module_get_duration_seconds(module);
    openmpt_module_set_repeat_count(module, 1);
    std::vector<std::int16_t> samples(static_cast<std::size_t>((*song_seconds + extra) * rate) * 2);
    const std::size_t frames = render_into(module, samples);
    openmpt_module_destroy(module);
    samples.resize(frames * 2);
    return samples;
}

double decibels(double rms_value) { return 20.0 * std::log10(rms_value / 32768.0); }

// The largest step from one sample to the next over frames [from, to), either channel.
int largest_step(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int largest = 0;
    for (std::size_t frame = from + 1; frame < to; ++frame)
        for (std::size_t c = 0; c < 2; ++c)
            largest = std::max(largest, std::abs(samples[frame * 2 + c] - samples[(frame - 1) * 2 + c]));
    return largest;
}

}   // namespace

// The song breathes: after its intro the loudest and the quietest two seconds lie 8 to 12 dB apart
// (the breakdown against the full band: quieter, not stopped), the side signal is no more than 10 dB
// under the mid (a stereo mix, not a mono one), it stays 1 dB under full scale, carries no DC, and
// its last 50 ms run into the loop's first 50 ms without a step larger than the music's own.
TEST(MusicModule, CommittedSongHasLightShadeHeadroomAndASeamlessLoop)
{
    double seconds = 0.0;
    const std::vector<std::int16_t> samples = render_song(committed_module(), 1.0, &seconds);
    const std::size_t song_frames = static_cast<std::size_t>(seconds * rate);
    ASSERT_GE(samples.size() / 2, song_frames + rate) << "the song ended instead of looping";

    double loudest = -999.0, quietest = 999.0;
    for (std::size_t from = 8 * rate; from + 2 * rate <= song_frames; from += rate / 2) {
        const double level = decibels(rms(samples, from, 2.0));
        loudest = std::max(loudest, level);
        quietest = std::min(quietest, level);
    }
    EXPECT_GE(loudest - quietest, 8.0) << "loudest " << loudest << " dB, quietest " << quietest << " dB";
    EXPECT_LE(loudest - quietest, 12.0) << "loudest " << loudest << " dB, quietest " << quietest << " dB";
    EXPECT_GT(quietest, -45.0) << "the quiet part must still be heard";

    int peak = 0;
    double sums[2] = {0.0, 0.0};
    double mid_squares = 0.0, side_squares = 0.0;
    for (std::size_t i = 0; i < song_frames * 2; ++i) {
        peak = std::max(peak, std::abs(int(samples[i])));
        sums[i % 2] += samples[i];
    }
    for (std::size_t frame = 0; frame < song_frames; ++frame) {
        const double left = samples[frame * 2], right = samples[frame * 2 + 1];
        mid_squares += (left + right) * (left + right) / 4.0;
        side_squares += (left - right) * (left - right) / 4.0;
    }
    EXPECT_GE(10.0 * std::log10(side_squares / mid_squares), -10.0) << "the side signal against the mid";
    EXPECT_LE(peak, int(32768.0 * std::pow(10.0, -1.0 / 20.0))) << "peak above -1 dBFS";
    for (double sum : sums)
        EXPECT_LT(std::abs(sum / double(song_frames)), 32768.0 * 0.001) << "DC offset";

    const std::size_t window = rate / 20;
    const int around = std::max(largest_step(samples, song_frames - window, song_frames),
                                largest_step(samples, song_frames, song_frames + window));
    EXPECT_LE(largest_step(samples, song_frames - 1, song_frames + 1), around) << "a click at the loop point";
    const double before = decibels(rms(samples, song_frames - window, 0.05));
    const double after = decibels(rms(samples, song_frames, 0.05));
    EXPECT_LT(std::abs(before - after), 6.0) << "the level jumps at the loop point";
}

// libopenmpt keeps the loader's complaints in the "warnings" metadata; libxmp refuses what it
// cannot read. Both must take the module as it stands, and neither may print anything.
TEST(MusicModule, CommittedModuleLoadsInBothLoadersWithoutWarnings)
{
    const Bytes bytes = committed_module();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::vector<std::string> logged;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(),
        [](const char* message, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(message); },
        &logged, openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(module, nullptr);
    const char* warnings = openmpt_module_get_metadata(module, "warnings");
    EXPECT_STREQ(warnings, "");
    openmpt_free_string(warnings);
    const char* title = openmpt_module_get_metadata(module, "title");
    EXPECT_STREQ(title, "copperline");
    openmpt_free_string(title);
    openmpt_module_destroy(module);
    EXPECT_EQ(logged, std::vector<std::string>());

    xmp_context context = xmp_create_context();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    EXPECT_STREQ(info.mod->name, "copperline");
    EXPECT_EQ(info.mod->chn, 8);
    xmp_release_module(context);
    xmp_free_context(context);
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
}
