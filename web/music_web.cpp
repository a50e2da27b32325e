// music_web.cpp -- the module player in the page: the same song from the archive, handed to the
// page's libopenmpt player (chiptune3 in an AudioWorklet), which loops it for ever.
#include "music/music.h"
#include <cmath>
#include <cstring>
#include <new>

extern "C" int copperline_audio_ready();                             // the page made its player
extern "C" void copperline_play_music(const void* data, int size);   // copies the bytes
extern "C" void copperline_stop_music();
extern "C" void copperline_music_gain(double factor);   // the player's level from now on

// There is no libopenmpt in the web build: a "module" is the song's bytes until the page plays them.
struct openmpt_module {
    unsigned char* bytes;
    std::int32_t size;
};

bool music_playing = false;

int open_audio() { return copperline_audio_ready(); }

// The page's player scales its output, as the native player scales the module's samples.
void set_song_gain_db(std::int32_t gain_db) { copperline_music_gain(std::pow(10.0, gain_db / 20.0)); }

openmpt_module* load_looping_module(const void* data, std::int32_t size)
{
    if (!data || size <= 0)
        return nullptr;
    auto* song = new (std::nothrow) openmpt_module{new (std::nothrow) unsigned char[std::size_t(size)], size};
    if (song && song->bytes) {
        std::memcpy(song->bytes, data, std::size_t(size));   // the caller's bytes may go
        return song;
    }
    free_song(song);
    return nullptr;
}

void free_song(openmpt_module* song)
{
    if (!song)
        return;
    delete[] song->bytes;
    delete song;
}

int play_song(openmpt_module* song)
{
    if (!song)
        return 0;
    close_music();
    copperline_play_music(song->bytes, song->size);
    free_song(song);
    music_playing = true;
    return 1;
}

int play_music(const void* data, std::int32_t size) { return play_song(load_looping_module(data, size)); }

void close_music()
{
    if (!music_playing)
        return;
    copperline_stop_music();
    music_playing = false;
}
