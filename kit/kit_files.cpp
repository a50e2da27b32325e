// kit_files.cpp -- the kit folder's table of files and the README made from it.
#include "kit/kit_files.h"
#include "assets/bitmap.h"
#include "assets/font_cells.h"
#include "base/display.h"
#include "effects/bar_scroller.h"
#include "kit/settings.h"

// Holds the table that describes the kit's files and answers what the rest asks of it: an entry by
// its id, the names and extensions a file may have, its largest size and the README. The entries
// must stand in the order of KitFileId, because kit_file takes the id's value as the index without
// a search. The extensions' order matters as well, as the first is the name put first in the
// README and kit_file_form returns a place in the same list. The two helpers at the end write
// numbers and sizes for the messages.
static std::string count(int n) { return with_commas(std::uint64_t(n)); }

// Only the music entry has this; the others hold a null pointer there, so fix must not be joined
// to a message for a picture or a text.
static const char module_fix[] = "save it from your tracker as XM, MOD, S3M or IT";

// Pictures are bounded on both sides before a pixel is decoded; the widest is the big font, the one
// picture whose useful width grows with what it draws. No side may pass the loader's largest.
const KitFile kit_files[kit_file_count] = {
    {KitFileId::logo,
     "logo",
     KitKind::picture,
     "logo.bmp",
     "the bouncing logo",
     {1, screen_width, 1, screen_height, true},
     {},
     {},
     false,
     nullptr,
     "Any size up to the screen's 640 x 480. Transparent pixels (alpha below half) let the stars show\n"
     "through; an opaque magenta pixel (255, 0, 255) is transparent too."},
    {KitFileId::big_font,
     "big-font",
     KitKind::picture,
     "fontti_perus.bmp",
     "the big scroller's font",
     {big_font_cells * big_cell_width, largest_bitmap_side, big_cell_height, screen_height, true},
     {big_font_cells, big_cell_width, big_cell_height},
     {},
     false,
     nullptr,
     "One row of 68 cells of 25 x 32 pixels, at least 1,700 x 32: space to Z in ASCII order, then\n"
     "Å Ä Ö £ [ \\ ] ^ _. Only whether a pixel is transparent counts: the copper bands colour the rest."},
    {KitFileId::mini_font,
     "mini-font",
     KitKind::picture,
     "minifontti.bmp",
     "the bar's font",
     {mini_font_cells * mini_cell_width, largest_bitmap_side, mini_cell_height, mini_cell_height, true},
     {mini_font_cells, mini_cell_width, mini_cell_height},
     {},
     false,
     nullptr,
     "One row of cells of 10 x 15 pixels, exactly 15 high and at least 630 wide (63 cells: space to Z,\n"
     "then Å Ä Ö £; cells 63 to 67 for [ \\ ] ^ _ if it is 680 wide). Transparent pixels show the bar."},
    {KitFileId::bar,
     "bar",
     KitKind::picture,
     "palkki.bmp",
     "the bar",
     {1, largest_bitmap_side, mini_cell_height, screen_height - bar_screen_y, false},
     {},
     {},
     false,
     nullptr,
     "Only its first column counts: one colour per row, stretched across the screen. 15 to 30 rows,\n"
     "so that the 15-pixel glyphs show whole and the bar fits below its place at y " +
         count(bar_screen_y) + "."},
    {KitFileId::copper,
     "copper",
     KitKind::picture,
     "copper1.bmp",
     "the copper bands",
     {1, screen_width, 1, largest_bitmap_side, true},
     {},
     {},
     false,
     nullptr,
     "Only its first column counts: one colour per row; its height is the period of the bands\n"
     "that move up through the big letters (1 to " +
         count(largest_bitmap_side) + " rows)."},
    {KitFileId::big_text,
     "big-text",
     KitKind::text,
     "scrolltext.txt",
     "the big scroller's text",
     {},
     {},
     KitFileId::big_font,
     true,
     nullptr,
     "UTF-8. Lower case shows as upper case; Å Ä Ö å ä ö and £ have cells; line ends show as gaps."},
    {KitFileId::bar_text,
     "bar-text",
     KitKind::text,
     "scrolltext2.txt",
     "the bar's text",
     {},
     {},
     KitFileId::mini_font,
     false,
     nullptr,
     "UTF-8, like the big text; a line end shows as one space."},
    {KitFileId::music,
     "music",
     KitKind::music,
     "chip-huora.xm",
     "the music",
     {},
     {},
     {},
     false,
     module_fix,
     "Any module libopenmpt plays, named music.xm, .mod, .s3m, .it or .mptm; it loops for ever."},
};

// The table has strings made at start-up, so a global object in another source file must not call
// this from its constructor: the entries may not exist yet.
const KitFile& kit_file(KitFileId id) { return kit_files[int(id)]; }

const std::vector<std::string>& kit_extensions(KitKind kind)
{
    // Made once, on the first call, and kept until the program ends, so callers may hold on to the
    // reference they get.
    static const std::vector<std::string> pictures = {"png", "bmp"}, texts = {"txt"},
                                          modules = {"xm", "mod", "s3m", "it", "mptm"};
    // There is no default, so that a compiler can point out a kind added to KitKind and forgotten
    // here; music leaves the switch for the return below it.
    switch (kind) {
    case KitKind::picture: return pictures;
    case KitKind::text: return texts;
    case KitKind::music: break;
    }
    return modules;
}

std::vector<std::string> kit_file_names(const KitFile& f)
{
    std::vector<std::string> names;
    // Same order as kit_extensions, so the number kit_file_form returns picks the right name from
    // this list too.
    for (const std::string& ext : kit_extensions(f.kind))
        names.push_back(std::string(f.stem) + "." + ext);
    return names;
}

std::uint64_t largest_file_of(KitKind kind)
{
    // The result bounds the file's bytes as stored; a picture's width and height have their own
    // limits in the table.
    switch (kind) {
    case KitKind::picture: return largest_picture_file;
    case KitKind::text: return largest_text_file;
    case KitKind::music: break;
    }
    return largest_music_file;
}

// "logo.png (or .bmp, 24-bit)": the name new writes, then the other forms.
static std::string file_names(const KitFile& f)
{
    const std::vector<std::string>& extensions = kit_extensions(f.kind);
    std::string names = kit_file_names(f)[0];
    // Starts at 1 because the first name is already written. The music becomes "music.xm (or .mod,
    // .s3m, .it, .mptm)"; a text has one extension, so it skips the loop and gets no bracket.
    for (std::size_t i = 1; i < extensions.size(); ++i)
        names += (i == 1 ? " (or ." : ", .") + extensions[i];
    // This falls right after ".bmp", the form it describes, only because bmp is the last of the
    // picture extensions; one added behind it would take the words over.
    if (f.kind == KitKind::picture)
        names += ", 24-bit";
    return extensions.size() > 1 ? names + ")" : names;
}

std::string kit_readme()
{
    std::string text = "Your own copperline intro\n=========================\n\n"
                       "Edit these files, then:\n\n"
                       "    copperline-kit check FOLDER          every rule, one line per problem\n"
                       "    copperline-kit build FOLDER -o NAME  a program that plays your intro\n\n"
                       "Pictures are PNG (alpha below half is transparent) or 24-bit BMP. A PNG's colours are\n"
                       "taken as stored: its gamma and colour profile are ignored, and a 16-bit sample keeps\n"
                       "its high byte, as the page's editor shows them.\n"
                       "Each file must be the file itself: a symbolic link or a hard link is refused,\n"
                       "as either could show a file from outside the folder.\n\n";
    // The full stop is added here, so an entry's what must not end in one; its rules are printed
    // as they stand, line breaks included.
    for (const KitFile& f : kit_files)
        text += file_names(f) + ": " + f.what + ".\n" + f.rules + "\n\n";
    return text + kit_settings_readme();
}

std::string with_commas(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
    // 1234,567 at 4 and then 1,234,567 at 1. Stopping above 0 keeps a comma from the front of a
    // number such as 100.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

std::string too_large_fault(std::uint64_t size, std::uint64_t limit)
{
    // The settings' bound of 65,536 is under a mebibyte and is shifted by 10 to 64 KiB; the texts'
    // bound of exactly 1,048,576 is not, and reads 1 MiB. The shift drops any remainder, so a
    // bound should be a whole number of its unit.
    const bool small = limit < (1u << 20);
    return "is " + with_commas(size) + " bytes; it may be at most " + with_commas(limit) + " (" +
           with_commas(small ? limit >> 10 : limit >> 20) + (small ? " KiB)" : " MiB)");
}
