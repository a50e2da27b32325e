// frame_files.h -- the frames-only output: numbered PNG frames and one WAV file in a folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include <vector>

// Writes rgb24 rows (top down) as an 8-bit RGB PNG, under path + ".part" until it is whole;
// 1 on success, 0 with errno set and no file left behind.
int write_png(const char* path, const unsigned char* rgb, int width, int height);

// Enlarges rgb24 rows factor times in each direction, each pixel a factor x factor block.
void scale_rgb24(const unsigned char* rgb, int width, int height, int factor, std::vector<unsigned char>& out);

// A 16-bit PCM WAV file being written; the header's sizes are filled in by finish_wav.
struct WavFile {
    std::string path;   // the finished file's name; written as path + ".part" until then
    std::FILE* file = nullptr;
    std::uint32_t data_bytes = 0;   // sample bytes written so far
    int rate = 0;                   // sample frames per second
    int channels = 0;
};

// Creates the file with a header for 16-bit samples at rate and channels; 1 on success.
int open_wav(WavFile& wav, const char* path, int rate, int channels);

// Appends count interleaved samples; 1 on success.
int append_wav(WavFile& wav, const std::int16_t* samples, std::size_t count);

// Writes the final sizes into the header, closes the file and gives it its name; 1 when every
// write succeeded.
int finish_wav(WavFile& wav);

// Closes and removes an unfinished file.
void abandon_wav(WavFile& wav);

// The folder's file names: frame-000000.png upwards, soundtrack.wav.
std::string frame_file_name(const std::string& folder, std::int64_t frame);
std::string wav_file_name(const std::string& folder);

// True for the names above, finished or not.
bool is_own_frame_file(const std::string& name);

// Makes the folder (made says so), or checks that an existing one is empty. With force, first
// removes this tool's own files from it (frames, soundtrack, unfinished ones) and leaves every other
// file. 1 when the frames can go in; 0 with a reason in error.
int prepare_frame_folder(const std::string& folder, bool force, bool& made, std::string& error);
