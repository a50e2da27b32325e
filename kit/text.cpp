// text.cpp -- UTF-8 decoding, strict, and the glyph map's view of each character.
#include "kit/text.h"
#include "effects/glyph_map.h"
#include "kit/fault.h"
#include <cstdio>

// The Latin-1 letters the glyph map has cells for; other code points above ASCII have none.
static bool has_latin1_cell(std::uint32_t c)
{
    return c == 0xC5 || c == 0xC4 || c == 0xD6 || c == 0xE5 || c == 0xE4 || c == 0xF6 || c == 0xA3;
}

// One code point from s at i, advancing i; false for anything but well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
static bool next_code_point(const std::vector<unsigned char>& s, std::size_t& i, std::uint32_t& c)
{
    const unsigned char lead = s[i];
    // Leads 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms,
    // and 0xF5 up would pass U+10FFFF, so all of them give -1.
    const int extra = lead < 0x80                   ? 0
                      : lead >= 0xC2 && lead < 0xE0 ? 1
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF5 ? 3
                                                    : -1;
    // The caller keeps i below s.size(), so the subtraction cannot wrap; the bytes left include
    // the lead, hence <= rather than <.
    if (extra < 0 || s.size() - i <= std::size_t(extra))
        return false;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For
    // 0xC3 0xA5 the lead leaves 3, and the loop makes 3 << 6 | 0x25 = 0xE5.
    c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return false;
        c = c << 6 | (s[i + k] & 0x3F);
    }
    static const std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // The lead alone does not rule out every bad form: 0xE0 0x80 0x80 decodes to 0, below the
    // 0x800 that three bytes must reach.
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return false;
    // i moves only on success, so after a failure the caller can still report the lead byte at i.
    i += std::size_t(extra) + 1;
    return true;
}

static std::string utf8_of(std::uint32_t c)
{
    // Controls are spelled out so that a message can show them; a tab becomes U+0009.
    if (c < 0x20 || c == 0x7F) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
        return name;
    }
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// The byte the scroller gets for a character, and whether the font draws it.
static unsigned char text_byte(std::uint32_t c, int font_cells, bool& drawn)
{
    const bool representable = (c >= 0x20 && c < 0x7F) || has_latin1_cell(c);
    // Every representable code point is below 0x100, so the cast loses nothing.
    const unsigned char byte = representable ? static_cast<unsigned char>(c) : ' ';
    const int cell = glyph_index(byte);
    drawn = representable && cell >= 0 && cell < font_cells;
    return byte;
}

bool text_bytes_from_utf8(const std::vector<unsigned char>& utf8, int font_cells, TextBytes& text, std::string& fault)
{
    // Results of an earlier call are cleared first; after a failure text holds what was converted
    // before the bad byte.
    text = TextBytes{};
    std::size_t i = utf8.size() >= 3 && utf8[0] == 0xEF && utf8[1] == 0xBB && utf8[2] == 0xBF ? 3 : 0;
    int line = 1;
    while (i < utf8.size()) {
        std::uint32_t c = 0;
        if (!next_code_point(utf8, i, c)) {
            char why[96];
            std::snprintf(why, sizeof why, "line %d is not UTF-8 (byte 0x%02X); save the file as UTF-8", line, utf8[i]);
            return failed(fault, why);
        }
        if (c == '\n' || c == '\r') {
            text.bytes.push_back(static_cast<unsigned char>(c));
            // Only a line feed counts, so CR LF advances the line once and a lone CR not at all.
            line += c == '\n';
            continue;
        }
        bool drawn = false;
        text.bytes.push_back(text_byte(c, font_cells, drawn));
        if (!drawn)
            text.gaps.push_back({line, utf8_of(c)});
    }
    return true;
}

// Each byte is taken as the code point of the same number, so two UTF-8 bytes are enough: 0xE5
// becomes 0xC3 0xA5. A size of zero or less gives an empty result.
std::vector<unsigned char> utf8_from_text_bytes(const unsigned char* bytes, std::int32_t size)
{
    std::vector<unsigned char> out;
    for (std::int32_t i = 0; i < size; ++i) {
        if (bytes[i] < 0x80) {
            out.push_back(bytes[i]);
            continue;
        }
        out.push_back(static_cast<unsigned char>(0xC0 | bytes[i] >> 6));
        out.push_back(static_cast<unsigned char>(0x80 | (bytes[i] & 0x3F)));
    }
    return out;
}
