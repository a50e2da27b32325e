// glyph_map.cpp -- text bytes to font cells: ASCII in code order, then the fonts' extra cells.
#include "effects/glyph_map.h"

// Upper-cases by the plain ASCII rule only: Latin-1 letters are left as they are.
static int ascii_upper(int byte) { return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte; }

// The cells that do not follow code order: the Nordic letters, the pound sign and the five
// characters after Z, which the fonts keep at the end of the row instead of before the letters.
static int special_cell(int u)
{
    switch (u) {
    case 197:
    case 229: return 59;   // Å å
    case 196:
    case 228: return 60;   // Ä ä
    case 214:
    case 246: return 61;   // Ö ö
    case 163: return 62;   // £
    case '[': return 63;
    case '\\': return 64;
    case ']': return 65;
    case '^': return 66;
    case '_': return 67;
    default: return -1;
    }
}

int glyph_index(unsigned char byte)
{
    if (byte < 32)
        return -1;
    const int u = ascii_upper(byte);
    const int special = special_cell(u);
    if (special >= 0)
        return special;
    const int cell = u - 32;                 // 0..223
    return cell < 128 ? cell : cell - 256;   // the font row is indexed by a signed byte
}
