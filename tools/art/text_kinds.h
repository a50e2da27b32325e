// text_kinds.h -- what each scroller text must be: the font that draws it, its line ends and its
// length. make_text writes the texts to these rules and the asset tests check the committed ones
// against them, so the limits live here alone.
#pragma once
#include <cstddef>

#include "assets/font_cells.h"
#include "effects/glyph_map.h"

struct TextKind {
    const char* name;    // make_text's first argument
    const char* asset;   // the file in assets/data/
    int font_cells;      // cells the drawing font has, from space upward
    const char* line_end;
    std::size_t min_bytes;
    std::size_t max_bytes;
};

// The sine scroller reads LF lines of any length; the bar scroller takes CR LF as its format asks
// and shows each line end as one space, so its short text stays short.
inline constexpr TextKind text_kinds[] = {
    {"big", "scrolltext.txt", big_font_cells, "\n", 1000, 8000},
    {"bar", "scrolltext2.txt", mini_font_cells, "\r\n", 500, 1500},
};

// A byte the kind's font draws as itself. Lower case and the grave accent would show as another
// character's glyph (the capitals, the backslash), so the texts keep to the byte they show.
inline bool text_byte_drawable(unsigned char c, const TextKind& kind)
{
    if ((c >= 'a' && c <= 'z') || c == '`')
        return false;
    const int cell = glyph_index(c);
    return cell >= 0 && cell < kind.font_cells;
}
