// render_song.cpp -- plays a module file the way the intro does (loaded and looping through
// load_looping_module, read at 44,100 Hz 16-bit stereo) into a WAV file, for measuring the mix:
//   render_song MODULE.xm OUTPUT.wav [PASSES]    PASSES passes of the song (default 1), so 2 holds
//                                                 the loop point one pass in
#include <libopenmpt/libopenmpt.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "capture/frame_files.h"
#include "music/music.h"

namespace {

constexpr int rate = 44100;
constexpr int channels = 2;
constexpr std::size_t block_frames = 4096;

// Renders `frames` frames into the open file; false at a write failure or an early end.
bool render_frames(openmpt_module* song, WavFile& wav, std::size_t frames)
{
    std::vector<std::int16_t> block(block_frames * channels);
    while (frames > 0) {
        const std::size_t wanted = frames < block_frames ? frames : block_frames;
        const std::size_t got = openmpt_module_read_interleaved_stereo(song, rate, wanted, block.data());
        if (got == 0 || !append_wav(wav, block.data(), got * channels))
            return false;
        frames -= got;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    const int passes = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || passes < 1) {
        std::fprintf(stderr, "usage: %s MODULE.xm OUTPUT.wav [PASSES]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    openmpt_module* song = load_looping_module(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    if (!song) {
        std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
        return 1;
    }
    // As the capture does: the player's dither has a random source of its own, and two renders of
    // one module should measure the same.
    openmpt_module_ctl_set_integer(song, "dither", 0);
    const double seconds = openmpt_module_get_duration_seconds(song) * passes;
    WavFile wav;
    bool written = open_wav(wav, argv[2], rate, channels) == 1;
    if (written && render_frames(song, wav, static_cast<std::size_t>(seconds * rate))) {
        written = finish_wav(wav) == 1;
    } else if (written) {
        abandon_wav(wav);
        written = false;
    }
    openmpt_module_destroy(song);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
