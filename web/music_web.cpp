// music_web.cpp -- the module player in the page: the same song from the archive, handed to the
// page's libopenmpt player (chiptune3 in an AudioWorklet), which loops it.
#include "music/music.h"

extern "C" int copperline_audio_ready();                              // the page made its player
extern "C" void copperline_play_music(const void* data, int size);   // copies the bytes
extern "C" void copperline_stop_music();

bool music_playing = false;

int open_audio() { return copperline_audio_ready(); }

int play_music(const void* data, std::int32_t size)
{
    if (!data || size <= 0 || !copperline_audio_ready())
        return 0;
    close_music();
    copperline_play_music(data, size);
    music_playing = true;
    return 1;
}

void close_music()
{
    if (!music_playing)
        return;
    copperline_stop_music();
    music_playing = false;
}
