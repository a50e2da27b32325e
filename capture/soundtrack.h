// soundtrack.h -- the song rendered off-line in lock step with the video: 735 stereo sample frames of
// 44,100 Hz per video frame, from the song's start. Only this module holds the loaded song.
#pragma once
#include "base/pacing.h"
#include <cstdint>

constexpr int soundtrack_rate = 44100;
constexpr int soundtrack_channels = 2;
constexpr int samples_per_video_frame = soundtrack_rate / frames_per_second;   // 735 sample frames
static_assert(soundtrack_rate % frames_per_second == 0, "a whole number of samples per frame");
constexpr int soundtrack_frame_values = samples_per_video_frame * soundtrack_channels;

// Fetches "chip-huora.xm" from the archive (once) and loads it looping, as the intro plays it.
// 1 on success, 0 when the archive lacks it or it does not load.
int open_soundtrack();

// One pass of the song, in seconds; 0 before open_soundtrack.
double soundtrack_seconds();

// The next video frame's sound: soundtrack_frame_values interleaved 16-bit samples, left first.
void render_soundtrack_frame(std::int16_t* out);

void close_soundtrack();
