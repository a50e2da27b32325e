// kit_web.cpp -- the kit's own code for the page's editor, a WebAssembly module of its own that
// loads only with the editor, so the viewer's page stays as light as it was: the editor's files
// under the kit's rules (the lines copperline-kit check writes, and the asset each file becomes,
// which the page hands to the engine), the README new writes, and the static page's files. The
// page decodes a PNG's pixels itself (the browser has a decoder) and hands them back here.
#include "kit/file_checks.h"
#include "kit/page_files.h"
#include <emscripten.h>
#include <cstring>
#include <string>

static std::string problems;                        // the last check's lines, one a line
static AttachedAsset passed;                        // the asset the last check that passed made
static std::string made;                            // the last index.html rewritten
static std::vector<AttachedAsset> archive_assets;   // the static page's archive, as the page adds them
static std::vector<unsigned char> archive;          // the last one made

// The PNG whose header passed last: its pixels must come back at that size.
static int png_width = 0, png_height = 0;

// The fonts' cells that the texts go by: the intro's own fonts (web_kit_use_font), then each font
// that passed.
static FontCellCounts font_cells = engine_font_cells();

static KitCheck new_check()
{
    KitCheck c;
    c.cells = font_cells;
    return c;
}

static const KitFile* kit_file_of(const char* stem)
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
    passed = {};
    if (c.report.errors)
        return 0;
    if (!c.report.assets.empty())
        passed = c.report.assets.front();   // one file makes one asset
    font_cells = c.cells;
    return 1;
}

extern "C" {

// The lines of the last check below: problems first-to-last, warnings starting "warning: ".
EMSCRIPTEN_KEEPALIVE const char* web_kit_problems() { return problems.c_str(); }

// The asset the last check that passed made: its archive name, bytes and size.
EMSCRIPTEN_KEEPALIVE const char* web_kit_asset_name() { return passed.name.c_str(); }
EMSCRIPTEN_KEEPALIVE const unsigned char* web_kit_asset() { return passed.bytes.data(); }
EMSCRIPTEN_KEEPALIVE int web_kit_asset_size() { return int(passed.bytes.size()); }

// The intro's own font for the stem (a kit's page has its own), as the loader's BMP: the texts go
// by its cells until another font passes.
EMSCRIPTEN_KEEPALIVE void web_kit_use_font(const char* stem, const unsigned char* bmp, int size)
{
    int width = 0, height = 0;
    if (!picture_size(std::vector<unsigned char>(bmp, bmp + (size > 0 ? size : 0)), width, height).empty())
        return;
    const KitFile* f = kit_file_of(stem);
    if (f && f->font.cells)
        font_cells[int(f->id)] = width / f->font.width;
}

// Before a file is read: 1 when size bytes are within the bound of its kind, for the kit file stem.
EMSCRIPTEN_KEEPALIVE int web_kit_check_size(const char* stem, const char* name, double size)
{
    const KitFile* f = kit_file_of(stem);
    KitCheck c = new_check();
    if (!f)
        kit_error(c, std::string(name) + ": the intro has no " + stem + " to replace");
    else if (!(size <= double(largest_file_of(f->kind))))
        kit_error(c, std::string(name) + " " + too_large_fault(std::uint64_t(size), largest_file_of(f->kind)));
    return finish(c);
}

// A picture file for the stem's asset: 0 when refused, 1 when a BMP passed, 2 when a PNG's header
// passed and its pixels are wanted (web_kit_check_pixels).
EMSCRIPTEN_KEEPALIVE int web_kit_check_picture(const char* stem, const char* name, const unsigned char* bytes, int size)
{
    const KitFile* f = kit_file_of(stem);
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

// A PNG's pixels as the browser decoded them, straight RGBA, top row first; 1 when passed.
EMSCRIPTEN_KEEPALIVE int web_kit_check_pixels(const char* stem, const char* name, const unsigned char* rgba, int width,
                                              int height)
{
    const KitFile* f = kit_file_of(stem);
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

// A UTF-8 text for the stem's asset, as its kit file would be; 1 when passed.
EMSCRIPTEN_KEEPALIVE int web_kit_check_text(const char* stem, const char* name, const unsigned char* utf8, int size)
{
    const KitFile* f = kit_file_of(stem);
    if (!f || f->kind != KitKind::text)
        return 0;
    KitCheck c = new_check();
    check_text(c, *f, name, std::vector<unsigned char>(utf8, utf8 + (size > 0 ? size : 0)));
    return finish(c);
}

// The README.txt copperline-kit new writes, for the editor's kit folder.
EMSCRIPTEN_KEEPALIVE const char* web_kit_readme()
{
    static const std::string readme = kit_readme();
    return readme.c_str();
}

// The static page's files by index, then null: the archive is not among them.
EMSCRIPTEN_KEEPALIVE const char* web_page_file(int index)
{
    return index >= 0 && index < web_page_file_count ? web_page_files[index] : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* web_page_archive_name() { return web_archive_name; }

// index.html as served, naming the archive; null when it is not the page make web builds (nor a
// kit's). Its size through web_page_index_size.
EMSCRIPTEN_KEEPALIVE const char* web_page_index(const unsigned char* html, int size)
{
    made = with_archive_named(std::string(html, html + (size > 0 ? size : 0)));
    return made.empty() ? nullptr : made.c_str();
}

EMSCRIPTEN_KEEPALIVE int web_page_index_size() { return int(made.size()); }

// The archive's assets by index, the kit's table's names, then null.
EMSCRIPTEN_KEEPALIVE const char* web_page_asset_name(int index)
{
    return index >= 0 && index < kit_file_count ? kit_files[index].archive_name : nullptr;
}

// One asset of the intro as it plays, for the archive web_page_archive makes.
EMSCRIPTEN_KEEPALIVE void web_page_archive_add(const char* name, const unsigned char* bytes, int size)
{
    archive_assets.push_back({name, std::vector<unsigned char>(bytes, bytes + (size > 0 ? size : 0))});
}

// The archive of the assets added so far, in the kit's order, the bytes copperline-kit build --web
// writes beside its page; its size, the bytes at web_page_archive_at.
EMSCRIPTEN_KEEPALIVE int web_page_archive()
{
    sort_by_name(archive_assets);
    archive = attached_archive_bytes(archive_assets);
    archive_assets.clear();
    return int(archive.size());
}

EMSCRIPTEN_KEEPALIVE const unsigned char* web_page_archive_at() { return archive.data(); }

}   // extern "C"
