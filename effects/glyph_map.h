// glyph_map.h -- a text byte's cell in a one-row bitmap font, shared by both scrollers.
#pragma once

// -1 for control bytes; any negative result draws nothing.
int glyph_index(unsigned char byte);
