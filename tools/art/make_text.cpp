// make_text.cpp -- writes a scroller text from tools/art/texts/ into assets/data/ with the line
// ends its scroller expects, refusing lower case, any character the scroller's font has no cell for,
// and a length outside the kind's range (text_kinds.h).
//   art_text big IN OUT    the sine scroller's text, in the big font
//   art_text bar IN OUT    the bar scroller's text, in the small font
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "text_kinds.h"

namespace {

const TextKind* find_kind(const char* name)
{
    for (const TextKind& kind : text_kinds)
        if (std::strcmp(kind.name, name) == 0)
            return &kind;
    return nullptr;
}

// Rewrites every line end as the kind's own; false at the first character no font draws.
bool convert_text(const std::string& source, const TextKind& kind, std::string& out)
{
    int line = 1;
    for (char c : source) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            out += kind.line_end;
            ++line;
        } else if (text_byte_drawable(static_cast<unsigned char>(c), kind)) {
            out += c;
        } else {
            std::fprintf(stderr, "line %d: no glyph for byte %d\n", line, static_cast<unsigned char>(c));
            return false;
        }
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    const TextKind* kind = argc == 4 ? find_kind(argv[1]) : nullptr;
    if (!kind) {
        std::fprintf(stderr, "usage: %s big|bar INPUT.txt OUTPUT.txt\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    if (!convert_text(source, *kind, out))
        return 1;
    if (out.size() < kind->min_bytes || out.size() > kind->max_bytes) {
        std::fprintf(stderr, "%s: %zu bytes, want %zu to %zu\n", argv[2], out.size(), kind->min_bytes, kind->max_bytes);
        return 1;
    }
    std::ofstream file(argv[3], std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
