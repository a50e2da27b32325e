// file_checks.cpp -- each picture's bounds (looked at before its pixels are decoded), its colours,
// and the texts' characters against the fonts.
#include "kit/file_checks.h"
#include "effects/bar_scroller.h"
#include "kit/text.h"
#include <algorithm>
#include <cctype>

// Checks the files of a kit one at a time, writing a line for each fault found and keeping the
// files that pass as assets in the loader's form. A picture takes two steps: check_picture_header
// judges its size from the header, and only when that returns true may the pixels be decoded and
// given to check_picture_pixels. The second step also notes how many cells a font really has in
// the shared KitCheck, and check_text reads that count, so a font has to be checked before the
// text it draws.
void kit_error(KitCheck& c, const std::string& line)
{
    c.report.problems.push_back({line, false});
    ++c.report.errors;
}

// A warning leaves the count of errors alone; check_picture_header compares that count before and
// after its size checks, so only real errors can stop a picture there.
void kit_warning(KitCheck& c, const std::string& line)
{
    c.report.problems.push_back({"warning: " + line, true});
    ++c.report.warnings;
}

namespace {

// The cast to unsigned would turn a negative number into one of twenty digits, so sizes given here
// must be zero or more.
std::string size_text(int w, int h) { return with_commas(std::uint64_t(w)) + " × " + with_commas(std::uint64_t(h)); }
std::string px(int n) { return with_commas(std::uint64_t(n)); }

void font_size(KitCheck& c, const KitFile& f, const std::string& name, int w, int h)
{
    const PictureLimits& l = f.limits;
    const FontCells& font = f.font;
    const std::string cells = px(font.cells) + " cells of " + size_text(font.width, font.height);
    if (w < l.min_width)
        kit_error(c, name + " is " + px(w) + " pixels wide; it needs " + cells + ", at least " + px(l.min_width));
    if (w > l.max_width)
        kit_error(c, name + " is " + px(w) + " pixels wide; a font may be at most " + px(l.max_width));
    // The ending depends on the font's bounds. The mini font's two are both 15, so any other
    // height is told "exactly 15"; the big font's are 32 and the screen's 480, so 20 rows is told
    // "at least 32", and 500 that only the top 32 are drawn.
    if (h < l.min_height || h > l.max_height)
        kit_error(c, name + " is " + px(h) + " pixels high; its cells are " + size_text(font.width, font.height) +
                         (l.min_height == l.max_height ? ", so it must be exactly " + px(font.height)
                          : h < l.min_height           ? ", so it needs at least " + px(font.height)
                                                       : "; only the top " + px(font.height) +
                                                   " rows are drawn, keep it at most " + px(l.max_height)));
}

void first_column_width(KitCheck& c, const KitFile& f, const std::string& name, int w)
{
    if (w > f.limits.max_width)
        kit_error(c, name + " is " + px(w) + " pixels wide; only its first column is used, keep it at most " +
                         px(f.limits.max_width));
}

// Each bound of a picture, with the reason the engine has it.
void check_size(KitCheck& c, const KitFile& f, const std::string& name, int w, int h)
{
    const PictureLimits& l = f.limits;
    switch (f.id) {
    case KitFileId::logo:
        if (w > l.max_width || h > l.max_height)
            kit_error(c, name + " is " + size_text(w, h) + "; the logo may be at most " +
                             size_text(l.max_width, l.max_height) + ", the screen's size");
        return;
    case KitFileId::big_font:
    case KitFileId::mini_font: return font_size(c, f, name, w, h);
    case KitFileId::bar:
        if (h < l.min_height)
            kit_error(c, name + " is " + px(h) + " pixels high; the bar needs at least " + px(l.min_height) +
                             " rows to show the bar font's glyphs whole");
        // The bound is what is left of the screen below bar_screen_y.
        if (h > l.max_height)
            kit_error(c, name + " is " + px(h) + " pixels high; at most " + px(l.max_height) +
                             " rows fit below the bar's place at y " + px(bar_screen_y));
        return first_column_width(c, f, name, w);
    case KitFileId::copper:
        first_column_width(c, f, name, w);
        if (h > l.max_height)
            kit_error(c, name + " is " + px(h) + " pixels high; the bands' period may be at most " + px(l.max_height) +
                             " rows");
        return;
    case KitFileId::big_text:
    case KitFileId::bar_text:
    case KitFileId::music: break;   // not pictures
    }
}

// A font cut into its cells from the left: a width that is not a whole number of them was most
// likely drawn with cells of another size.
void cell_warning(KitCheck& c, const KitFile& f, const std::string& name, int w)
{
    const FontCells& font = f.font;
    // The test for no cells comes first: a picture that is not a font has a cell width of 0, and
    // the remainder would divide by it. A big font 1,710 wide leaves 10 over its 25-pixel cells,
    // so the warning offers 1,700 or 1,725.
    if (font.cells == 0 || w % font.width == 0)
        return;
    kit_warning(c, name + " is " + px(w) + " pixels wide, not a whole number of its " + px(font.width) +
                       "-pixel cells; unless its cells are " + px(font.width) +
                       " wide its letters come out garbled: make it " + px(w - w % font.width) + " or " +
                       px(w - w % font.width + font.width) + " wide");
}

void picture_warnings(KitCheck& c, const KitFile& f, const std::string& name, bool keyed, const Picture& p)
{
    cell_warning(c, f, name, p.width);
    int magenta = 0, first_x = 0, first_y = 0, clear_bar_rows = 0;
    // An unkeyed picture skips the whole scan. Rows are the outer loop, so the pixel remembered as
    // the first is the topmost one, and the leftmost in its row.
    for (int y = 0; keyed && y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (is_opaque_magenta(p, x, y) && magenta++ == 0) {
                first_x = x;
                first_y = y;
            }
    // This asks the file's own limits, not the keyed argument: that is false for a BMP as well,
    // and a BMP logo would then be counted as if it were the bar.
    for (int y = 0; !f.limits.keyed && y < p.height; ++y)
        clear_bar_rows += is_transparent(p, 0, y);
    if (magenta)
        kit_warning(c, name + " has " + px(magenta) + " opaque magenta pixel" + (magenta > 1 ? "s" : "") +
                           " (the first at " + px(first_x) + ", " + px(first_y) +
                           "); magenta is transparent in the intro: use 254, 0, 255 to show it");
    if (clear_bar_rows)
        kit_warning(c, name + " has " + px(clear_bar_rows) + " transparent pixel" + (clear_bar_rows > 1 ? "s" : "") +
                           " in its first column; the bar is opaque, they show as magenta");
}

constexpr std::size_t most_gap_lines = 10;   // a whole text in a foreign script would say it once a line

void gap_warnings(KitCheck& c, const std::string& name, const std::string& font, const std::vector<Gap>& gaps)
{
    std::size_t lines = 0, more = 0;
    // Gaps on the same line must stand next to each other in the list, since each run of equal
    // line numbers makes one message; a character repeated in the run is named once.
    for (std::size_t i = 0; i < gaps.size();) {
        std::vector<std::string> listed;
        const int line = gaps[i].line;
        for (; i < gaps.size() && gaps[i].line == line; ++i)
            if (std::find(listed.begin(), listed.end(), gaps[i].character) == listed.end())
                listed.push_back(gaps[i].character);
        // Tested after the inner loop, so that i has already passed the line's gaps when its
        // message is left out. With 12 such lines, ten are written and the last warning says 2
        // more.
        if (++lines > most_gap_lines) {
            ++more;
            continue;
        }
        std::string characters;
        for (const std::string& ch : listed)
            characters += " " + ch;
        kit_warning(c,
                    name + " line " + px(line) + ":" + characters + " — no glyph cell in " + font + "; shown as a gap");
    }
    if (more)
        kit_warning(c, name + ": " + px(int(more)) + " more lines with characters that have no glyph cell");
}

}   // namespace

FontCellCounts engine_font_cells()
{
    // These counts stand until check_picture_pixels replaces them, so a text whose font is faulty
    // is still checked against the engine's own number of cells.
    FontCellCounts cells{};
    for (const KitFile& f : kit_files)
        cells[int(f.id)] = f.font.cells;
    return cells;
}

bool check_picture_header(KitCheck& c, const KitFile& f, const std::string& name,
                          const std::vector<unsigned char>& file, int& w, int& h)
{
    if (std::string fault; !picture_size(file, w, h, fault)) {
        kit_error(c, name + " " + fault);
        return false;
    }
    // The report may already hold errors from earlier files, so only a rise in the count tells
    // against this picture.
    const int before = c.report.errors;
    check_size(c, f, name, w, h);
    // check_size writes no line for a logo or copper picture under its minimum, so the lower
    // bounds are tested here as well before decoding is allowed.
    return c.report.errors == before && w >= f.limits.min_width && h >= f.limits.min_height;
}

void check_picture_pixels(KitCheck& c, const KitFile& f, const std::string& name,
                          const std::vector<unsigned char>& file, const Picture& picture)
{
    picture_warnings(c, f, name, f.limits.keyed && !is_bmp(file), picture);
    // Whole cells only: a mini font 680 wide gives 68, and so does one 685 wide. That is how a
    // wider font lets its text use more characters.
    if (f.font.cells)
        c.cells[int(f.id)] = picture.width / f.font.width;
    c.report.assets.push_back({f.archive_name, loader_bmp(picture)});
}

void check_text(KitCheck& c, const KitFile& f, const std::string& name, const std::vector<unsigned char>& file)
{
    TextBytes text;
    if (std::string fault; !text_bytes_from_utf8(file, c.cells[int(f.text_font)], text, fault))
        return kit_error(c, name + " " + fault);
    gap_warnings(c, name, kit_file(f.text_font).stem, text.gaps);
    // An empty text is still kept as an asset, so the warning does not leave the archive one
    // short.
    if (text.bytes.empty())
        kit_warning(c, name + " is empty; " + f.what + " shows nothing");
    c.report.assets.push_back({f.archive_name, text.bytes});
}

// A module's kit extension by its bytes: the built-in asset has one name whatever module a kit gave
// it. MPTM files begin as IT files do; MOD files have no signature at the start.
static std::string module_extension(const std::vector<unsigned char>& bytes)
{
    const auto holds = [&](std::size_t at, const std::string& text) {
        // The length is compared first, so a file shorter than the signature's end is never read
        // past its own.
        return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + long(at));
    };
    if (holds(0, "Extended Module: "))
        return "xm";
    if (holds(0, "IMPM"))
        return "it";
    return holds(44, "SCRM") ? "s3m" : "mod";
}

int kit_file_form(const KitFile& f, const std::string& given_name, const std::vector<unsigned char>& bytes)
{
    const std::vector<std::string>& extensions = kit_extensions(f.kind);
    const std::size_t dot = given_name.find_last_of('.');
    std::string own = dot == std::string::npos ? "" : given_name.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can have in a UTF-8 name.
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    std::string form = own;
    // A picture's name counts for nothing: PNG bytes named logo.bmp go as png. A module named
    // Song.XM keeps xm, while one with no extension, or a strange one, goes by its bytes. Only a
    // picture can end with no form, and so with -1.
    if (f.kind == KitKind::picture)
        form = is_png(bytes) ? "png" : is_bmp(bytes) ? "bmp" : "";
    else if (f.kind == KitKind::music && std::find(extensions.begin(), extensions.end(), own) == extensions.end())
        form = module_extension(bytes);
    else if (f.kind == KitKind::text)
        form = extensions[0];
    const auto at = std::find(extensions.begin(), extensions.end(), form);
    return at == extensions.end() ? -1 : int(at - extensions.begin());
}

void sort_by_name(std::vector<AttachedAsset>& assets)
{
    std::sort(assets.begin(), assets.end(),
              [](const AttachedAsset& a, const AttachedAsset& b) { return a.name < b.name; });
}
