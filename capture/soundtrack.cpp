// soundtrack.cpp -- the song for the capture, rendered on demand instead of on an audio device.
#include "capture/soundtrack.h"
#include "assets/archive.h"
#include "music/music.h"
#include <libopenmpt/libopenmpt.h>
#include <cstdlib>
#include <cstring>

static openmpt_module* song = nullptr;   // from open_soundtrack to close_soundtrack

int open_soundtrack()
{
    std::int32_t size = 0;
    const bool from_disk = !archive_holds(song_asset);
    unsigned char* bytes = archive_fetch(song_asset, &size);
    // Loaded and looping as in the intro, so a capture longer than the song goes on into its repeat.
    song = load_looping_module(bytes, size);
    if (from_disk)
        std::free(bytes);   // libopenmpt keeps its own copy; embedded bytes are never released
    if (!song)
        return 0;
    // The player's default dither draws from a random source of its own, which would make two
    // captures of the same run differ in their lowest bit; off, the sound is the same every time.
    openmpt_module_ctl_set_integer(song, "dither", 0);
    return 1;
}

double soundtrack_seconds() { return song ? openmpt_module_get_duration_seconds(song) : 0.0; }

void render_soundtrack_frame(std::int16_t* out)
{
    std::size_t rendered = 0;
    if (song)
        rendered = openmpt_module_read_interleaved_stereo(song, soundtrack_rate, samples_per_video_frame, out);
    // A song that ends early leaves silence, never a short frame: audio and video stay in step.
    std::memset(out + rendered * soundtrack_channels, 0,
                (samples_per_video_frame - rendered) * soundtrack_channels * sizeof(std::int16_t));
}

void close_soundtrack()
{
    if (song)
        openmpt_module_destroy(song);
    song = nullptr;
}
