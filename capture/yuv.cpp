// yuv.cpp -- one pass to full-size planes, then the enlargement. With an even scale each 2x2 chroma
// block lies inside one screen pixel, so 4:2:0 keeps every pixel's own colour; an odd scale
// averages the screen pixels a block straddles.
#include "capture/yuv.h"
#include "base/display.h"
#include "capture/frames.h"
#include <cstdint>
#include <cstring>

int yuv_width(const YuvLayout& l) { return screen_width * l.scale; }
int yuv_height(const YuvLayout& l) { return screen_height * l.scale; }

static std::size_t chroma_plane_bytes(const YuvLayout& l)
{
    const std::size_t full = std::size_t(yuv_width(l)) * yuv_height(l);
    return l.halved_chroma ? full / 4 : full;
}

std::size_t yuv_frame_bytes(const YuvLayout& l)
{
    return std::size_t(yuv_width(l)) * yuv_height(l) + 2 * chroma_plane_bytes(l);
}

const char* yuv_pixel_format(const YuvLayout& l) { return l.halved_chroma ? "yuv420p" : "yuv444p"; }

// BT.601 limited range in 8.8 fixed point, as ffmpeg's own tables.
static inline void to_yuv(int r, int g, int b, unsigned char& y, unsigned char& u, unsigned char& v)
{
    y = (unsigned char)(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    u = (unsigned char)(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    v = (unsigned char)(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

static void rgb_row_to_yuv(const unsigned char* rgb, unsigned char* y, unsigned char* u, unsigned char* v)
{
    for (int x = 0; x < screen_width; ++x, rgb += 3)
        to_yuv(rgb[0], rgb[1], rgb[2], y[x], u[x], v[x]);
}

// The same from the 8-8-8 layout, straight from the screen's words.
static void bgr0_row_to_yuv(const std::uint32_t* row, unsigned char* y, unsigned char* u, unsigned char* v)
{
    for (int x = 0; x < screen_width; ++x)
        to_yuv(int((row[x] >> 16) & 0xFF), int((row[x] >> 8) & 0xFF), int(row[x] & 0xFF), y[x], u[x], v[x]);
}

// One row repeated factor times across: a fixed factor, so the loop vectorises.
template <int factor>
static void widen_row(const unsigned char* in, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < factor; ++i)
            out[x * factor + i] = in[x];
}

static void widen_any(const unsigned char* in, int width, int factor, unsigned char* out)
{
    switch (factor) {
    case 1: std::memcpy(out, in, std::size_t(width)); break;
    case 2: widen_row<2>(in, width, out); break;
    case 3: widen_row<3>(in, width, out); break;
    default: widen_row<4>(in, width, out); break;
    }
}

// A width x height plane enlarged by factor in each direction.
static void enlarge(const unsigned char* plane, int width, int height, int factor, unsigned char* out)
{
    const std::size_t out_row = std::size_t(width) * factor;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = out + std::size_t(y) * factor * out_row;
        widen_any(plane + std::size_t(y) * width, width, factor, row);
        for (int i = 1; i < factor; ++i)
            std::memcpy(row + i * out_row, row, out_row);
    }
}

// A screen-sized plane enlarged by an odd scale, then halved: each sample the mean of its 2x2 block,
// which may straddle two screen pixels each way.
static void enlarge_halved_odd(const unsigned char* plane, int scale, unsigned char* out)
{
    const int width = screen_width * scale / 2, height = screen_height * scale / 2;
    std::vector<int> left(static_cast<std::size_t>(width)), right(static_cast<std::size_t>(width));
    for (int cx = 0; cx < width; ++cx) {
        left[cx] = 2 * cx / scale;
        right[cx] = (2 * cx + 1) / scale;
    }
    for (int cy = 0; cy < height; ++cy) {
        const unsigned char* top = plane + std::size_t(2 * cy / scale) * screen_width;
        const unsigned char* bottom = plane + std::size_t((2 * cy + 1) / scale) * screen_width;
        unsigned char* row = out + std::size_t(cy) * width;
        for (int cx = 0; cx < width; ++cx)
            row[cx] = (unsigned char)((top[left[cx]] + top[right[cx]] + bottom[left[cx]] + bottom[right[cx]] + 2) / 4);
    }
}

// The chroma of an enlarged frame at half its size. An even scale halves to an enlargement by
// scale / 2, every sample one screen pixel's own.
static void enlarge_halved(const unsigned char* plane, int scale, unsigned char* out)
{
    if (scale % 2 == 0)
        enlarge(plane, screen_width, screen_height, scale / 2, out);
    else
        enlarge_halved_odd(plane, scale, out);
}

void raw_to_yuv(const unsigned char* raw, const YuvLayout& l, std::vector<unsigned char>& planes, unsigned char* out)
{
    const std::size_t plane = std::size_t(screen_width) * screen_height;
    const bool direct = l.scale == 1 && !l.halved_chroma;
    planes.resize(screen_width * 3 + (direct ? 0 : plane * 3));
    unsigned char* rgb = planes.data();
    unsigned char* full = direct ? out : planes.data() + screen_width * 3;
    const bool bgr0 = bgr0_pixels();
    for (int y = 0; y < screen_height; ++y) {
        const std::size_t at = std::size_t(y) * screen_width;
        if (bgr0) {
            bgr0_row_to_yuv(reinterpret_cast<const std::uint32_t*>(raw) + at, full + at, full + plane + at,
                            full + 2 * plane + at);
            continue;
        }
        raw_row_to_rgb24(raw, y, rgb);
        rgb_row_to_yuv(rgb, full + at, full + plane + at, full + 2 * plane + at);
    }
    if (direct)
        return;
    const std::size_t luma = std::size_t(yuv_width(l)) * yuv_height(l);
    enlarge(full, screen_width, screen_height, l.scale, out);
    for (int c = 1; c <= 2; ++c) {
        unsigned char* target = out + luma + (c - 1) * chroma_plane_bytes(l);
        if (l.halved_chroma)
            enlarge_halved(full + c * plane, l.scale, target);
        else
            enlarge(full + c * plane, screen_width, screen_height, l.scale, target);
    }
}
