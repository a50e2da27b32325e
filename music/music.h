// music.h -- the module player: libopenmpt renders into SDL's audio callback.
#pragma once
#include <cstdint>

extern bool music_playing;   // true from a successful play_music until close_music

// 1 when the output device is open (44,100 Hz, 16-bit stereo), 0 otherwise.
int open_audio();

// Loads the module from memory (the bytes stay the caller's) and starts it looping; 1 on success.
int play_music(const void* data, std::int32_t size);

// Stops and frees the module and closes the device; does nothing when no module is loaded.
void close_music();
