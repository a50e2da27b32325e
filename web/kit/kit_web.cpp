// kit_web.cpp -- the kit's own code for the page's editor, a WebAssembly module of its own that
// loads only with the editor, so the viewer's page stays as light as it was: the kit's table of
// files, the editor's files under the kit's rules (the lines copperline-kit check writes, and the
// asset each file becomes, which the page hands to the engine), the README new writes, and the
// static page's files. The page decodes a PNG's pixels itself (the browser has a decoder) and
// hands them back here. Every answer is a record on the heap that the page reads and frees.
#include "kit/file_checks.h"
#include "kit/page_files.h"
#include "kit/settings.h"
#include <emscripten.h>
#include <string>

// The fonts' cells that the texts go by: the intro's own fonts (web_kit_use_font), then each font
// that passed. Kept here rather than passed in: a text is checked in calls of its own, long after
// the font it goes by, and the page need not know what a font's cells are.
static FontCellCounts font_cells = engine_font_cells();

// One answer to the page: whether the file passed, what is wanted next, the kit's lines and the
// asset the file becomes.
struct WebKitResult {
    const char* status = "refused";   // "refused", "bytes wanted", "pixels wanted" or "passed"
    int width = 0, height = 0;        // pixels wanted: the header's size; a picture: its size
    std::string lines;                // problems first-to-last, warnings starting "warning: "
    AttachedAsset asset;              // passed: the archive's name and the bytes
    std::string values;               // settings that passed: their values as JSON
};

// The check's answer; on success its one asset, and the fonts' cells kept for the texts.
static WebKitResult* answer(const KitCheck& c, const char* status)
{
    WebKitResult* r = new WebKitResult;
    for (const KitProblem& p : c.report.problems)
        r->lines += (r->lines.empty() ? "" : "\n") + p.line;
    if (c.report.errors)
        return r;
    r->status = status;
    if (!c.report.assets.empty())
        r->asset = c.report.assets.front();   // one file makes one asset
    font_cells = c.cells;
    return r;
}

static WebKitResult* check_picture(KitCheck& c, const KitFile& f, const std::string& name,
                                   const std::vector<unsigned char>& file, const unsigned char* rgba, int width,
                                   int height)
{
    int w = 0, h = 0;
    if (!check_picture_header(c, f, name, file, w, h))
        return answer(c, "refused");
    Picture picture;
    if (is_png(file) && !rgba) {
        WebKitResult* r = answer(c, "pixels wanted");
        r->width = w;
        r->height = h;
        return r;
    }
    if (is_png(file) && (width != w || height != h)) {
        kit_error(c, name + " decodes to another size than its header's; save it again as PNG");
        return answer(c, "refused");
    }
    if (is_png(file)) {
        picture.width = w;
        picture.height = h;
        picture.rgba.assign(rgba, rgba + std::size_t(w) * h * 4);
    } else if (std::string fault; !decode_bmp(file, picture, fault)) {
        kit_error(c, name + " " + fault);
        return answer(c, "refused");
    }
    check_picture_pixels(c, f, name, file, picture);
    return answer(c, "passed");
}

static std::string json_string(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        if (static_cast<unsigned char>(ch) < 0x20)
            out += ch == '\n' ? "\\n" : " ";
        else
            out += ch;
    }
    return out + "\"";
}

static std::string json_list(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ",") + json_string(item);
    return "[" + out + "]";
}

// The file input's accept list: its extensions, and for a picture its image types.
static std::string accept_list(const KitFile& f)
{
    std::string accept;
    for (const std::string& ext : kit_extensions(f.kind))
        accept += (accept.empty() ? "." : ",.") + ext;
    for (const std::string& ext : kit_extensions(f.kind))
        accept += f.kind == KitKind::picture ? ",image/" + ext : "";
    return accept;
}

static std::string json_row(const KitFile& f)
{
    static const char* const kinds[] = {"picture", "text", "music"};
    const bool text = f.kind == KitKind::text, picture = f.kind == KitKind::picture;
    return "{\"id\":" + std::to_string(int(f.id)) + ",\"stem\":" + json_string(f.stem) +
           ",\"kind\":" + json_string(kinds[int(f.kind)]) + ",\"names\":" + json_list(kit_file_names(f)) +
           ",\"extensions\":" + json_list(kit_extensions(f.kind)) + ",\"accept\":" + json_string(accept_list(f)) +
           ",\"type\":" + (picture ? json_string("image/" + kit_extensions(f.kind)[0]) : "null") +
           ",\"archive\":" + json_string(f.archive_name) + ",\"what\":" + json_string(f.what) +
           ",\"largest\":" + std::to_string(largest_file_of(f.kind)) +
           ",\"font\":" + (text ? std::to_string(int(f.text_font)) : "null") +
           ",\"big\":" + (f.big_area ? "true" : "false") + ",\"fix\":" + (f.fix ? json_string(f.fix) : "null") + "}";
}

static const char* const setting_types[] = {"whole", "boolean", "text"};

static std::string json_setting(const KitSetting& s)
{
    const std::string key = s.key;
    const std::size_t dot = key.find('.');
    const bool whole = s.type == KitSettingType::whole;
    return "{\"key\":" + json_string(key) +
           ",\"section\":" + json_string(dot == std::string::npos ? "" : key.substr(0, dot)) +
           ",\"name\":" + json_string(dot == std::string::npos ? key : key.substr(dot + 1)) +
           ",\"type\":" + json_string(setting_types[int(s.type)]) +
           ",\"low\":" + (whole ? std::to_string(s.field->low) : "null") +
           ",\"high\":" + (whole ? std::to_string(s.field->high) : "null") +
           ",\"range\":" + json_string(kit_setting_range(s)) + ",\"default\":" + kit_setting_default(s) +
           ",\"what\":" + json_string(s.comment) + "}";
}

// The settings as JSON: values by their keys (numbers, booleans and the title), and defaults, true
// when every one is at its default (a kit's archive then carries none).
static std::string json_values(const IntroSettings& settings)
{
    std::string out;
    for (const KitSetting& s : kit_settings) {
        std::string value = json_string(settings.title);
        if (s.type == KitSettingType::whole)
            value = std::to_string(settings.*s.field->field);
        else if (s.type == KitSettingType::boolean)
            value = settings.*s.field->field ? "true" : "false";
        out += (out.empty() ? "" : ",") + json_string(s.key) + ":" + value;
    }
    return "{\"values\":{" + out + "},\"defaults\":" + (settings_are_defaults(settings) ? "true" : "false") + "}";
}

// settings.toml's text as an answer: "passed" with the text as its asset's bytes.
static WebKitResult* settings_answer(const KitSettingTexts& values)
{
    WebKitResult* r = new WebKitResult;
    const std::string text = kit_settings_toml(values);
    r->status = "passed";
    r->asset = {settings_file, std::vector<unsigned char>(text.begin(), text.end())};
    return r;
}

extern "C" {

// The kit's table of files as JSON, one object a file in the table's order: id, stem, kind, names
// (the one new writes first), extensions, accept (for a file input), type (the picture form new
// writes), archive (the asset's name), what, largest (bytes), font (a text's font's id), big (the
// taller text area), fix (what to do when the intro cannot use the file).
EMSCRIPTEN_KEEPALIVE const char* web_kit_table()
{
    static const std::string table = [] {
        std::string rows;
        for (const KitFile& f : kit_files)
            rows += (rows.empty() ? "" : ",") + json_row(f);
        return "[" + rows + "]";
    }();
    return table.c_str();
}

// A file for kit file id under the kit's rules, in up to three calls, each answered alone: with no
// bytes, its size against its kind's bound ("bytes wanted" when the page may read it whole); with
// its bytes, the whole check ("passed" with its asset), save that a PNG whose header passed answers
// "pixels wanted" with its size; then with the same bytes and the browser's decoding of them
// (straight RGBA, top row first, width by height) its pixels.
EMSCRIPTEN_KEEPALIVE WebKitResult* web_kit_check(int id, const char* name, const unsigned char* bytes, double size,
                                                 const unsigned char* rgba, int width, int height)
{
    KitCheck c;
    c.cells = font_cells;
    if (id < 0 || id >= kit_file_count) {
        kit_error(c, std::string(name) + ": the intro has no kit file " + std::to_string(id) + " to replace");
        return answer(c, "refused");
    }
    const KitFile& f = kit_files[id];
    const std::uint64_t largest = largest_file_of(f.kind);
    if (!(size >= 0 && size <= double(largest)))
        kit_error(c, std::string(name) + " " + too_large_fault(std::uint64_t(size), largest));
    else if (f.kind == KitKind::music && size == 0)
        kit_error(c, std::string(name) + " is not a module libopenmpt plays (it is empty); " + f.fix);
    if (c.report.errors || !bytes)
        return answer(c, "bytes wanted");
    const std::vector<unsigned char> file(bytes, bytes + std::size_t(size));
    switch (f.kind) {
    case KitKind::picture: return check_picture(c, f, name, file, rgba, width, height);
    case KitKind::text: check_text(c, f, name, file); break;
    case KitKind::music: c.report.assets.push_back({f.archive_name, file}); break;   // the player tries it
    }
    return answer(c, "passed");
}

EMSCRIPTEN_KEEPALIVE const char* web_kit_result_status(const WebKitResult* r) { return r->status; }
EMSCRIPTEN_KEEPALIVE int web_kit_result_width(const WebKitResult* r) { return r->width; }
EMSCRIPTEN_KEEPALIVE int web_kit_result_height(const WebKitResult* r) { return r->height; }
EMSCRIPTEN_KEEPALIVE const char* web_kit_result_lines(const WebKitResult* r) { return r->lines.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* web_kit_result_name(const WebKitResult* r) { return r->asset.name.c_str(); }
EMSCRIPTEN_KEEPALIVE const unsigned char* web_kit_result_bytes(const WebKitResult* r) { return r->asset.bytes.data(); }
EMSCRIPTEN_KEEPALIVE int web_kit_result_size(const WebKitResult* r) { return int(r->asset.bytes.size()); }
EMSCRIPTEN_KEEPALIVE void web_kit_result_free(WebKitResult* r) { delete r; }

// The intro's own font for kit file id (a kit's page has its own), as the loader's BMP: the texts
// go by its cells until another font passes.
EMSCRIPTEN_KEEPALIVE void web_kit_use_font(int id, const unsigned char* bmp, int size)
{
    int width = 0, height = 0;
    std::string fault;   // a font the kit cannot read leaves the cells as they were
    if (id < 0 || id >= kit_file_count || !kit_files[id].font.cells ||
        !picture_size(std::vector<unsigned char>(bmp, bmp + (size > 0 ? size : 0)), width, height, fault))
        return;
    font_cells[id] = width / kit_files[id].font.width;
}

// Which of the table's names for kit file id the bytes go as in a kit folder (a module's by the
// name it came with, else by its bytes), or -1.
EMSCRIPTEN_KEEPALIVE int web_kit_file_form(int id, const char* name, const unsigned char* bytes, int size)
{
    if (id < 0 || id >= kit_file_count)
        return -1;
    return kit_file_form(kit_files[id], name ? name : "",
                         std::vector<unsigned char>(bytes, bytes + (size > 0 ? size : 0)));
}

// A loader BMP (the built-in assets) as the picture new writes of it: "passed" with its size and
// its straight RGBA as the bytes, the magenta key transparent.
EMSCRIPTEN_KEEPALIVE WebKitResult* web_kit_source_picture(const unsigned char* bmp, int size)
{
    WebKitResult* r = new WebKitResult;
    Picture picture;
    if (!picture_from_loader_bmp(bmp, size > 0 ? size : 0, picture, r->lines))
        return r;
    r->status = "passed";
    r->width = picture.width;
    r->height = picture.height;
    r->asset.bytes = std::move(picture.rgba);
    return r;
}

// settings.toml's table as JSON, one object a key in the table's order: key (dotted), section (""
// for the title), name (within its section), type ("whole", "boolean" or "text"), low and high (a
// whole number's range, else null), range (in the check's words), default, what (new's comment).
EMSCRIPTEN_KEEPALIVE const char* web_kit_settings()
{
    static const std::string table = [] {
        std::string rows;
        for (const KitSetting& s : kit_settings)
            rows += (rows.empty() ? "" : ",") + json_setting(s);
        return "[" + rows + "]";
    }();
    return table.c_str();
}

// settings.toml's name in the kit folder, and the largest the kit reads, in bytes.
EMSCRIPTEN_KEEPALIVE const char* web_kit_settings_file() { return settings_file; }
EMSCRIPTEN_KEEPALIVE double web_kit_settings_largest() { return double(largest_settings_file); }

// The values typed for settings.toml: a list begun at the defaults, each value typed for the
// table's setting index (size bytes of UTF-8: a number field's text, "true" or "false", the title),
// then ended, which frees the list and answers settings.toml as copperline-kit new writes it.
EMSCRIPTEN_KEEPALIVE KitSettingTexts* web_kit_settings_begin() { return new KitSettingTexts(kit_setting_defaults()); }

EMSCRIPTEN_KEEPALIVE void web_kit_setting_typed(KitSettingTexts* values, int index, const char* typed, int size)
{
    if (index >= 0 && index < kit_setting_count)
        (*values)[index] = kit_setting_value(kit_settings[index], std::string(typed, std::size_t(size > 0 ? size : 0)));
}

EMSCRIPTEN_KEEPALIVE WebKitResult* web_kit_settings_end(KitSettingTexts* values)
{
    WebKitResult* r = settings_answer(*values);
    delete values;
    return r;
}

// settings.toml as copperline-kit new writes it with the values of the engine's form (a kit's
// archive's settings.txt): the settings a kit's page starts from.
EMSCRIPTEN_KEEPALIVE WebKitResult* web_kit_settings_of_form(const unsigned char* form, int size)
{
    return settings_answer(kit_setting_texts(read_intro_settings(form, std::size_t(size > 0 ? size : 0))));
}

// A settings.toml text (size bytes of UTF-8) under the kit's check: "passed" with the engine's form as its asset and the
// values as JSON (web_kit_result_values), or "refused" with copperline-kit check's lines, one a problem.
EMSCRIPTEN_KEEPALIVE WebKitResult* web_kit_settings_check(const char* text, int size)
{
    WebKitResult* r = new WebKitResult;
    IntroSettings settings;
    std::vector<std::string> problems;
    const std::string toml(text, std::size_t(size > 0 ? size : 0));
    if (toml.size() > largest_settings_file)
        problems.push_back(std::string(settings_file) + " " + too_large_fault(toml.size(), largest_settings_file));
    else if (read_kit_settings(toml, settings, problems)) {
        r->status = "passed";
        r->asset = {settings_asset, intro_settings_form(settings)};
        r->values = json_values(settings);
    }
    for (const std::string& line : problems)
        r->lines += (r->lines.empty() ? "" : "\n") + line;
    return r;
}

EMSCRIPTEN_KEEPALIVE const char* web_kit_result_values(const WebKitResult* r) { return r->values.c_str(); }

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

// The static page's archive, the bytes copperline-kit build --web writes beside its page: a list
// begun, each asset of the intro as it plays added, index.html made of it, then ended, which frees
// the list and answers "passed" with the archive's bytes, in the kit's order. The settings go in
// only when one differs from its default, as the kit's check puts them in.
EMSCRIPTEN_KEEPALIVE std::vector<AttachedAsset>* web_page_archive_begin() { return new std::vector<AttachedAsset>; }

EMSCRIPTEN_KEEPALIVE void web_page_archive_add(std::vector<AttachedAsset>* assets, const char* name,
                                               const unsigned char* bytes, int size)
{
    const std::vector<unsigned char> asset(bytes, bytes + (size > 0 ? size : 0));
    if (std::string(name) == settings_asset && settings_are_defaults(read_intro_settings(asset.data(), asset.size())))
        return;
    assets->push_back({name, asset});
}

// index.html as served, made the page of the assets listed (kit_page_index): "passed" with its
// bytes, "refused" when it is not the page make web builds (nor a kit's).
EMSCRIPTEN_KEEPALIVE WebKitResult* web_page_index(const std::vector<AttachedAsset>* assets, const unsigned char* html,
                                                  int size)
{
    WebKitResult* r = new WebKitResult;
    const std::string made = kit_page_index(std::string(html, html + (size > 0 ? size : 0)), *assets);
    if (made.empty())
        return r;
    r->status = "passed";
    r->asset = {"index.html", std::vector<unsigned char>(made.begin(), made.end())};
    return r;
}

EMSCRIPTEN_KEEPALIVE WebKitResult* web_page_archive_end(std::vector<AttachedAsset>* assets)
{
    sort_by_name(*assets);
    WebKitResult* r = new WebKitResult;
    r->status = "passed";
    r->asset = {web_archive_name, attached_archive_bytes(*assets)};
    delete assets;
    return r;
}

}   // extern "C"
