// picture.h -- the kit's pictures: their headers, the common 24-bit BMP variants read into RGBA, and
// the one BMP form the intro's loader reads written from it. Sizes are looked at before any pixel.
// PNG pixels are decoded by libpng (png_file.h) or, in the page, by the browser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // top row first, 4 bytes a pixel
};

bool is_png(const std::vector<unsigned char>& file);   // by the 8-byte signature
bool is_bmp(const std::vector<unsigned char>& file);   // by "BM"

// The width and height a PNG or BMP header declares; false with what is wrong ("is neither a PNG
// nor a BMP file; save it as PNG"), as every kit function that can fail (kit/fault.h).
bool picture_size(const std::vector<unsigned char>& file, int& width, int& height, std::string& fault);

// A whole BMP; call only after its size has passed the limits.
bool decode_bmp(const std::vector<unsigned char>& file, Picture& picture, std::string& fault);

// Alpha below half becomes the intro's transparent magenta; every other pixel keeps its colour.
// 24-bit, bottom-up, the 54-byte header, rows padded to 4 bytes and two zero bytes after them, as the
// built-in assets are.
std::vector<unsigned char> loader_bmp(const Picture& picture);

// The other way, for new: a loader BMP (the built-in assets) as RGBA, magenta made transparent.
bool picture_from_loader_bmp(const unsigned char* bmp, std::int32_t size, Picture& picture, std::string& fault);

bool is_transparent(const Picture& p, int x, int y);   // alpha below half
bool is_opaque_magenta(const Picture& p, int x, int y);
