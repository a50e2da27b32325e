// music.h -- the module player: libopenmpt renders into SDL's audio callback.
#pragma once
#include <cstdint>

extern bool music_playing;   // true from a successful play_music until close_music

// 1 when the output device is open (44,100 Hz, 16-bit stereo), 0 otherwise.
int open_audio();

struct openmpt_module;   // libopenmpt's

constexpr char song_asset[] = "chip-huora.xm";   // the module's name in the archive

// The module in data, quiet on bad bytes and set to loop for ever, as the intro plays it; null when
// libopenmpt cannot read it. The bytes stay the caller's; the module is freed with
// openmpt_module_destroy. The capture renders its soundtrack from one of these. Safe on any thread,
// so start-up runs it while the display opens: a process's first load builds libopenmpt's tables,
// some 12 to 23 ms.
openmpt_module* load_looping_module(const void* data, std::int32_t size);

// The gain in decibels every module load_looping_module gives from now on plays at, through
// libopenmpt's master gain (so the window, the capture's soundtrack and any other renderer alike);
// 0 until set. Only start_intro sets it, before the song's thread starts; stop_intro puts 0 back.
void set_song_gain_db(std::int32_t decibels);

// Starts a loaded module on the open device and takes it over; 1 on success, 0 for null.
int play_song(openmpt_module* song);

// A loaded module that will not play; null is fine.
void free_song(openmpt_module* song);

// Loads the module from memory (the bytes stay the caller's) and starts it looping; 1 on success.
int play_music(const void* data, std::int32_t size);

// Stops and frees the module and closes the device; does nothing when no module is loaded.
void close_music();
