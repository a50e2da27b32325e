// encoder.h -- a video output: Debian's ffmpeg program in a child process of its own group, fed raw
// frames and raw 16-bit stereo sound through two pipes, its error output read back through a third.
// Only these functions touch an Encoder's descriptors; one thread at a time uses an Encoder.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct Encoder {
    pid_t pid = -1;           // the ffmpeg child; -1 when none runs
    int video_fd = -1;        // write end of the frame pipe, non-blocking
    int audio_fd = -1;        // write end of the sound pipe, non-blocking; -1 for a silent output
    int error_fd = -1;        // read end of ffmpeg's standard error, non-blocking
    std::string last_error;   // the last line ffmpeg printed, empty if none
    std::string partial;      // the start of a line not yet ended
    int exit_status = -1;     // after finish or kill: the exit status, 128 + signal when killed
};

// What the encoder is fed: the raw frame's layout as ffmpeg names it, and the arguments that
// describe the output (codecs, filters, format, the file), which follow the inputs.
struct EncoderInput {
    const char* pixel_format;   // "bgr0", "rgb565le", "rgb24"
    int width, height;
    int sample_rate;   // 0: no sound pipe
};

// How long a frame may wait for ffmpeg, and the flag a stop signal sets.
struct EncoderWatch {
    std::int64_t stall_ns;          // ffmpeg reading nothing this long is a failure
    const std::atomic<int>* stop;   // non-zero: hand over at most the frame begun
    std::int64_t stop_grace_ns;     // how long the begun frame may take after a stop
};

enum class FeedResult {
    written,   // the whole frame and its sound are in the pipes
    stopped,   // a stop came; the frame was not handed over whole
    gone,      // ffmpeg closed its pipes or exited
    stalled,   // ffmpeg read nothing for stall_ns
};

// True when an executable regular file of this name is in one of PATH's folders.
bool program_on_path(const char* name);

// Starts ffmpeg on the input with output_args after it. 1 on success, 0 with errno set when the
// pipes or the child cannot be made.
int start_encoder(Encoder& encoder, const EncoderInput& input, const std::vector<std::string>& output_args);

// Hands one video frame and its sound to ffmpeg, writing to whichever pipe it is reading from, so
// neither pipe can stall the other; keeps ffmpeg's error output read meanwhile.
FeedResult feed_encoder(Encoder& encoder, const unsigned char* video, std::size_t video_bytes,
                        const std::int16_t* samples, std::size_t sample_count, const EncoderWatch& watch);

// Closes the pipes and waits up to watch.stall_ns for ffmpeg to finish the file, then kills it; a
// stop shortens the wait to watch.stop_grace_ns from its coming. 1 when it exited with status 0.
int finish_encoder(Encoder& encoder, const EncoderWatch& watch);

// Ends ffmpeg at once (SIGKILL to its group) and reaps it.
void kill_encoder(Encoder& encoder);
