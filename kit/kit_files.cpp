// kit_files.cpp -- the kit folder's table of files and the README made from it.
#include "kit/kit_files.h"
#include "assets/font_cells.h"
#include "base/display.h"

const char* const picture_extensions[2] = {"png", "bmp"};
const char* const music_extensions[5] = {"xm", "mod", "s3m", "it", "mptm"};

// Pictures are bounded on both sides before a pixel is decoded; the widest is the big font, the one
// picture whose useful width grows with what it draws.
const KitFile kit_files[kit_file_count] = {
    {"logo",
     KitKind::picture,
     "logo.bmp",
     "the bouncing logo",
     {1, screen_width, 1, screen_height, true},
     "Any size up to the screen's 640 x 480. Transparent pixels (alpha below half) let the stars show\n"
     "through; an opaque magenta pixel (255, 0, 255) is transparent too."},
    {"big-font",
     KitKind::picture,
     "fontti_perus.bmp",
     "the big scroller's font",
     {big_font_cells * big_cell_width, 16384, big_cell_height, screen_height, true},
     "One row of 68 cells of 25 x 32 pixels, at least 1,700 x 32: space to Z in ASCII order, then\n"
     "Å Ä Ö £ [ \\ ] ^ _. Only whether a pixel is transparent counts: the copper bands colour the rest."},
    {"mini-font",
     KitKind::picture,
     "minifontti.bmp",
     "the bar's font",
     {mini_font_cells * mini_cell_width, 16384, mini_cell_height, mini_cell_height, true},
     "One row of cells of 10 x 15 pixels, exactly 15 high and at least 630 wide (63 cells: space to Z,\n"
     "then Å Ä Ö £; cells 63 to 67 for [ \\ ] ^ _ if it is 680 wide). Transparent pixels show the bar."},
    {"bar",
     KitKind::picture,
     "palkki.bmp",
     "the bar",
     {1, 16384, mini_cell_height, screen_height - 450, false},
     "Only its first column counts: one colour per row, stretched across the screen. 15 to 30 rows,\n"
     "so that the 15-pixel glyphs show whole and the bar fits below its place at y 450."},
    {"copper",
     KitKind::picture,
     "copper1.bmp",
     "the copper bands",
     {1, screen_width, 1, 16384, true},
     "Only its first column counts: one colour per row; its height is the period of the bands\n"
     "that move up through the big letters (1 to 16,384 rows)."},
    {"big-text",
     KitKind::text,
     "scrolltext.txt",
     "the big scroller's text",
     {},
     "UTF-8. Lower case shows as upper case; Å Ä Ö å ä ö and £ have cells; line ends show as gaps."},
    {"bar-text",
     KitKind::text,
     "scrolltext2.txt",
     "the bar's text",
     {},
     "UTF-8, like the big text; a line end shows as one space."},
    {"music",
     KitKind::music,
     "chip-huora.xm",
     "the music",
     {},
     "Any module libopenmpt plays, named music.xm, .mod, .s3m, .it or .mptm; it loops for ever."},
};

std::uint64_t largest_file_of(KitKind kind)
{
    switch (kind) {
    case KitKind::picture: return largest_picture_file;
    case KitKind::text: return largest_text_file;
    case KitKind::music: break;
    }
    return largest_music_file;
}

static std::string file_names(const KitFile& f)
{
    if (f.kind == KitKind::text)
        return std::string(f.stem) + ".txt";
    if (f.kind == KitKind::music)
        return "music.xm (or .mod, .s3m, .it, .mptm)";
    return std::string(f.stem) + ".png (or .bmp, 24-bit)";
}

std::string kit_readme()
{
    std::string text = "Your own copperline intro\n=========================\n\n"
                       "Edit these files, then:\n\n"
                       "    copperline-kit check FOLDER          every rule, one line per problem\n"
                       "    copperline-kit build FOLDER -o NAME  a program that plays your intro\n\n"
                       "Pictures are PNG (alpha below half is transparent) or 24-bit BMP.\n\n";
    for (const KitFile& f : kit_files)
        text += file_names(f) + ": " + f.what + ".\n" + f.rules + "\n\n";
    return text;
}

std::string with_commas(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

std::string too_large_fault(std::uint64_t size, std::uint64_t limit)
{
    return "is " + with_commas(size) + " bytes; it may be at most " + with_commas(limit) + " (" +
           with_commas(limit >> 20) + " MiB)";
}
