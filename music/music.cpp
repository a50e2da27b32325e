// music.cpp -- libopenmpt renders the module straight into SDL's audio callback.
//
// The callback thread reads `playing`; it is only ever changed with the audio locked, so a frame is
// never rendered from a module that is being freed.
#include "music/music.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <cstring>

#ifdef COPPERLINE_ALSA
#include <alsa/asoundlib.h>
#endif

bool music_playing = false;

namespace {

constexpr int output_rate = 44100;
constexpr int output_channels = 2;
constexpr int bytes_per_frame = output_channels * 2;   // 16-bit samples
constexpr Uint16 buffer_frames = 1024;                 // about 23 ms: small enough to start at once

openmpt_module* playing = nullptr;
bool device_open = false;

void render(void*, Uint8* stream, int length)
{
    const std::size_t frames = static_cast<std::size_t>(length / bytes_per_frame);
    std::size_t rendered = 0;
    if (playing)
        rendered = openmpt_module_read_interleaved_stereo(playing, output_rate, frames,
                                                          reinterpret_cast<std::int16_t*>(stream));
    std::memset(stream + rendered * bytes_per_frame, 0, (frames - rendered) * bytes_per_frame);
}

// Swaps the module the callback reads; returns the one it read before.
openmpt_module* exchange_playing(openmpt_module* module)
{
    SDL_LockAudio();
    openmpt_module* previous = playing;
    playing = module;
    SDL_UnlockAudio();
    return previous;
}

}   // namespace

// libopenmpt reports a null module as an error, so only real ones are handed back.
void free_song(openmpt_module* song)
{
    if (song)
        openmpt_module_destroy(song);
}

// On a machine without a sound card, ALSA (under SDL's audio) prints a page of "ALSA lib ..."
// lines to standard error before SDL reports the failure that leaves the intro silent. The hook is
// global to the one libasound in the process, the same one SDL's audio driver uses.
#ifdef COPPERLINE_ALSA
static void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}
static void silence_alsa_messages() { snd_lib_error_set_handler(drop_alsa_message); }
#else
static void silence_alsa_messages() {}
#endif

int open_audio()
{
    if (device_open)
        return 1;
    silence_alsa_messages();   // without a sound card SDL's failure is enough: the intro runs silent
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = output_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = output_channels;
    wanted.samples = buffer_frames;
    wanted.callback = render;
    // No "obtained" spec: SDL converts whatever the device takes, so the callback always
    // writes 44,100 Hz 16-bit stereo.
    if (SDL_OpenAudio(&wanted, nullptr) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    device_open = true;
    return 1;
}

static std::int32_t song_gain_db = 0;

void set_song_gain_db(std::int32_t decibels) { song_gain_db = decibels; }

openmpt_module* load_looping_module(const void* data, std::int32_t size)
{
    if (!data || size <= 0)
        return nullptr;
    // libopenmpt copies what it needs, so the caller's bytes are neither kept nor changed.
    openmpt_module* song =
        openmpt_module_create_from_memory2(data, static_cast<std::size_t>(size), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (!song)
        return nullptr;
    openmpt_module_set_repeat_count(song, -1);
    if (song_gain_db != 0)   // 0 dB is libopenmpt's own level: nothing to set
        openmpt_module_set_render_param(song, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, song_gain_db * 100);
    return song;
}

int play_song(openmpt_module* song)
{
    if (!song)
        return 0;
    free_song(exchange_playing(song));   // a module already playing is replaced
    music_playing = true;
    SDL_PauseAudio(0);
    return 1;
}

int play_music(const void* data, std::int32_t size) { return play_song(load_looping_module(data, size)); }

void close_music()
{
    if (!music_playing)
        return;
    SDL_PauseAudio(1);
    free_song(exchange_playing(nullptr));
    music_playing = false;
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_open = false;
}
