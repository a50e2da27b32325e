// encoder.h -- the MP4 output: Debian's ffmpeg program in a child process, fed raw rgb24 frames and
// raw 16-bit stereo sound through two pipes. Only these functions touch an Encoder's descriptors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

struct Encoder {
    pid_t pid = -1;      // the ffmpeg child; -1 when none runs
    int video_fd = -1;   // write end of the frame pipe, non-blocking
    int audio_fd = -1;   // write end of the sound pipe, non-blocking
};

// True when an executable file of this name is in one of PATH's folders.
bool program_on_path(const char* name);

// Starts ffmpeg writing H.264 video at frames_per_second and AAC sound to output_path (replaced
// if it exists). 1 on success, 0 with errno set when the pipes or the child cannot be made.
int start_encoder(Encoder& encoder, const char* output_path, int width, int height, int sample_rate);

// Hands one video frame and its sound to ffmpeg, writing to whichever pipe it is reading from, so
// neither pipe can stall the other. 1 on success, 0 when ffmpeg has stopped reading.
int encode_frame(Encoder& encoder, const unsigned char* rgb, std::size_t rgb_bytes,
                 const std::int16_t* samples, std::size_t sample_count);

// Closes both pipes and waits for ffmpeg to finish the file; 1 when it exited with status 0.
int finish_encoder(Encoder& encoder);
