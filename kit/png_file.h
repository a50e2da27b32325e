// png_file.h -- PNG through libpng: the kit's pictures decoded whole as their stored values, and the
// PNGs new writes.
#pragma once
#include "kit/picture.h"

// Decodes a PNG or a BMP whole; call only after its size has passed the limits. A PNG's samples are
// taken as stored (gAMA, cHRM, iCCP and sRGB are ignored), a 16-bit one as its high byte; the work
// ends at its last pixel row, whatever data follows.
bool decode_picture(const std::vector<unsigned char>& file, Picture& picture, std::string& fault);

// An 8-bit RGBA PNG of the picture; empty when libpng cannot write it.
std::vector<unsigned char> png_of(const Picture& picture);
