// video_formats.h -- what ffmpeg is told to make of the frames for each kind of video file: codecs,
// quality, chroma, the nearest-neighbour enlargement, the container.
#pragma once
#include "capture/options.h"
#include "capture/yuv.h"
#include <string>
#include <vector>

// The quality a kind gets without --crf (x264's and VP9's constant-rate factor).
int default_crf(OutputKind kind);

// ffmpeg's output arguments for the options' kind, ending with the file to write (path, which the
// caller makes; ffmpeg only ever sees it behind "file:").
std::vector<std::string> video_output_arguments(const CaptureOptions& options, const std::string& path);

// Lossy H.264 and VP9 take the frames as Y'CbCr in yuv_layout, already enlarged; the others take
// them as they lie and ffmpeg enlarges them.
bool encoder_takes_yuv(const CaptureOptions& options);
YuvLayout yuv_layout(const CaptureOptions& options);

// Whether the kind carries the sound (a GIF does not).
bool kind_has_sound(OutputKind kind);
