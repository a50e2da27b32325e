// frame_files.h -- the frames-only output: numbered PNG frames and one WAV file in a folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Writes rgb24 rows (top down) as an 8-bit RGB PNG; 1 on success, 0 with errno set.
int write_png(const char* path, const unsigned char* rgb, int width, int height);

// A 16-bit PCM WAV file being written; the header's sizes are filled in by finish_wav.
struct WavFile {
    std::FILE* file = nullptr;
    std::uint32_t data_bytes = 0;   // sample bytes written so far
    int rate = 0;                   // sample frames per second
    int channels = 0;
};

// Creates the file with a header for 16-bit samples at rate and channels; 1 on success.
int open_wav(WavFile& wav, const char* path, int rate, int channels);

// Appends count interleaved samples; 1 on success.
int append_wav(WavFile& wav, const std::int16_t* samples, std::size_t count);

// Writes the final sizes into the header and closes the file; 1 when every write succeeded.
int finish_wav(WavFile& wav);

// The folder's file names: frame-000000.png upwards, soundtrack.wav.
std::string frame_file_name(const std::string& folder, std::int64_t frame);
std::string wav_file_name(const std::string& folder);
