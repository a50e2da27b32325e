// png_file.h -- PNG through libpng's simplified API: the kit's pictures decoded whole, and the PNGs
// new writes.
#pragma once
#include "kit/picture.h"

// Decodes a PNG or a BMP whole; call only after its size has passed the limits.
bool decode_picture(const std::vector<unsigned char>& file, Picture& picture, std::string& fault);

// An 8-bit RGBA PNG of the picture; empty when libpng cannot write it.
std::vector<unsigned char> png_of(const Picture& picture);
