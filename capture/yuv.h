// yuv.h -- a raw frame as planar Y'CbCr for the lossy encoders, made on the writer thread: ffmpeg's
// own conversion runs on one thread of its own and would cap the capture at its speed.
// BT.601 with limited range, as ffmpeg converts RGB by default; the encoder is told so.
#pragma once
#include <cstddef>
#include <vector>

// The layout a frame takes: every plane enlarged scale times (nearest neighbour); the two chroma
// planes full size, or halved in each direction (4:2:0).
struct YuvLayout {
    int scale;            // 1..4
    bool halved_chroma;   // 4:2:0; else 4:4:4
};

int yuv_width(const YuvLayout& layout);   // the luma plane's size
int yuv_height(const YuvLayout& layout);
std::size_t yuv_frame_bytes(const YuvLayout& layout);
const char* yuv_pixel_format(const YuvLayout& layout);   // "yuv420p" or "yuv444p"

// Converts a raw screen frame (frames.h) into out, which must hold yuv_frame_bytes(layout).
// planes is scratch the caller keeps between frames.
void raw_to_yuv(const unsigned char* raw, const YuvLayout& layout, std::vector<unsigned char>& planes,
                unsigned char* out);
