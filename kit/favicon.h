// favicon.h -- a kit page's favicon, drawn from its logo as the built-in page's is: the logo's left
// end as a square, the magenta key transparent, scaled to favicon_side. Pure, so that the kit's
// build --web and the page's own downloads draw the same icon.
#pragma once
#include "kit/picture.h"
#include <vector>

constexpr int favicon_side = 32;   // pixels; what a browser's tab shows at twice its size

// The square of logo's leftmost columns, as tall as the logo (a logo narrower than tall centred in
// it), averaged down to favicon_side (or repeated up to it) with its transparency. Empty for an
// empty picture.
Picture favicon_picture(const Picture& logo);

// An ICO file holding the picture as one 32-bit BMP with its alpha: every browser reads it, and it
// needs no image encoder in the page's WebAssembly. Empty for a picture over 256 pixels a side.
std::vector<unsigned char> ico_of(const Picture& picture);
