// text.h -- a kit's UTF-8 texts turned into the glyph map's bytes, and the intro's own texts back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A character the font shows as a gap, on its line (counted from 1).
struct Gap {
    int line;
    std::string character;   // as UTF-8, or U+XXXX for controls
};

struct TextBytes {
    std::vector<unsigned char> bytes;   // what the scroller reads
    std::vector<Gap> gaps;              // in text order
};

// Turns UTF-8 into text bytes: printable ASCII stays, Å Ä Ö å ä ö £ become their Latin-1 bytes and
// every other character a space, reported in gaps. A kept byte the font has no cell for (none in
// the glyph map, or one at or past font_cells) is reported in gaps too; the scroller draws it as a gap.
// Line ends stay as they are. A leading byte-order mark is dropped. False with fault "line 3 is not
// UTF-8 (byte 0xE5); ..." for anything but well-formed UTF-8.
bool text_bytes_from_utf8(const std::vector<unsigned char>& utf8, int font_cells, TextBytes& text, std::string& fault);

// Text bytes as UTF-8 (Latin-1 read as Unicode), for the texts new writes.
std::vector<unsigned char> utf8_from_text_bytes(const unsigned char* bytes, std::int32_t size);
