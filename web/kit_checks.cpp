// kit_checks.cpp -- the editor's files under the kit's own rules: the lines copperline-kit check
// would write for them, and the asset each one becomes, set for the next show. The page decodes a
// PNG's pixels itself (the browser has a decoder, the engine has none) and hands them back here.
#include "kit/file_checks.h"
#include "web/page_assets.h"
#include <emscripten.h>
#include <cstring>
#include <string>

static std::string problems;   // the last check's lines, one a line

// The PNG whose header passed last: its pixels must come back at that size.
static int png_width = 0, png_height = 0;

// The fonts' cells that the texts go by: the base archive's fonts, then each font that passed.
static int big_cells = -1, mini_cells = -1;

static int cells_of(const char* asset, int cell_width)
{
    std::int32_t size = 0;
    const unsigned char* bmp = builtin_asset(asset, &size);
    int width = 0, height = 0;
    if (!bmp || !picture_size(std::vector<unsigned char>(bmp, bmp + size), width, height).empty())
        return 0;
    return width / cell_width;
}

static KitCheck new_check()
{
    if (big_cells < 0) {
        big_cells = cells_of("fontti_perus.bmp", big_cell_width);
        mini_cells = cells_of("minifontti.bmp", mini_cell_width);
    }
    KitCheck c;
    c.big_cells = big_cells;
    c.mini_cells = mini_cells;
    return c;
}

static const KitFile* kit_file(const char* stem)
{
    for (const KitFile& f : kit_files)
        if (std::strcmp(f.stem, stem) == 0)
            return &f;
    return nullptr;
}

// The check's lines kept for the page; on success its asset set and the fonts' cells kept.
static int finish(const KitCheck& c)
{
    problems.clear();
    for (const KitProblem& p : c.report.problems)
        problems += p.line + "\n";
    if (c.report.errors)
        return 0;
    for (const AttachedAsset& a : c.report.assets)
        set_page_asset(a.name.c_str(), a.bytes.data(), std::int32_t(a.bytes.size()));
    big_cells = c.big_cells;
    mini_cells = c.mini_cells;
    return 1;
}

extern "C" {

// The lines of the last check below: problems first-to-last, warnings starting "warning: ".
EMSCRIPTEN_KEEPALIVE const char* web_kit_problems() { return problems.c_str(); }

// Before a file is read: 1 when size bytes are within the bound of its kind, for the kit file stem.
EMSCRIPTEN_KEEPALIVE int web_kit_check_size(const char* stem, const char* name, double size)
{
    const KitFile* f = kit_file(stem);
    KitCheck c = new_check();
    if (!f)
        kit_error(c, std::string(name) + ": the intro has no " + stem + " to replace");
    else if (!(size <= double(largest_file_of(f->kind))))
        kit_error(c, std::string(name) + " " + too_large_fault(std::uint64_t(size), largest_file_of(f->kind)));
    return finish(c);
}

// A picture file for the stem's asset: 0 when refused, 1 when a BMP passed and is set, 2 when a
// PNG's header passed and its pixels are wanted (web_kit_check_pixels).
EMSCRIPTEN_KEEPALIVE int web_kit_check_picture(const char* stem, const char* name, const unsigned char* bytes, int size)
{
    const KitFile* f = kit_file(stem);
    KitCheck c = new_check();
    const std::vector<unsigned char> file(bytes, bytes + (size > 0 ? size : 0));
    int width = 0, height = 0;
    if (!f || f->kind != KitKind::picture || !check_picture_header(c, *f, name, file, width, height))
        return f ? finish(c) : 0;
    if (is_png(file)) {
        png_width = width;
        png_height = height;
        finish(c);
        return 2;
    }
    Picture picture;
    if (const std::string fault = decode_bmp(file, picture); !fault.empty())
        kit_error(c, std::string(name) + " " + fault);
    else
        check_picture_pixels(c, *f, name, picture);
    return finish(c);
}

// A PNG's pixels as the browser decoded them, straight RGBA, top row first; 1 when set.
EMSCRIPTEN_KEEPALIVE int web_kit_check_pixels(const char* stem, const char* name, const unsigned char* rgba,
                                              int width, int height)
{
    const KitFile* f = kit_file(stem);
    if (!f || f->kind != KitKind::picture)
        return 0;
    KitCheck c = new_check();
    if (width != png_width || height != png_height) {
        kit_error(c, std::string(name) + " decodes to another size than its header's; save it again as PNG");
        return finish(c);
    }
    png_width = png_height = 0;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(rgba, rgba + std::size_t(width) * height * 4);
    check_picture_pixels(c, *f, name, picture);
    return finish(c);
}

// A UTF-8 text for the stem's asset, as its kit file would be; 1 when set.
EMSCRIPTEN_KEEPALIVE int web_kit_check_text(const char* stem, const char* name, const unsigned char* utf8, int size)
{
    const KitFile* f = kit_file(stem);
    if (!f || f->kind != KitKind::text)
        return 0;
    KitCheck c = new_check();
    check_text(c, *f, name, std::vector<unsigned char>(utf8, utf8 + (size > 0 ? size : 0)));
    return finish(c);
}

}   // extern "C"
