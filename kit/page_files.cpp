// page_files.cpp -- the page's file list and its index.html made the kit's: the archive named,
// the settings and the favicon.
#include "kit/page_files.h"
#include "kit/base64.h"
#include "kit/favicon.h"
#include "kit/kit_files.h"

// Lists the page's files and rewrites index.html by plain text search. kit_page_index names the
// archive, applies the settings found in the assets, then puts in a favicon drawn from the logo;
// each step takes the page's text and returns the changed text. An empty string from
// with_archive_named means the page was not recognised and ends the chain. The searched tags must
// match the markup of index.html character for character, so the two have to change together.
const char* const web_page_files[web_page_file_count] = {
    "index.html",
    "index.js",
    "style.css",
    "editor.js",
    "editor_fields.js",
    "editor_checks.js",
    "editor_settings.js",
    "editor_share.js",
    "editor_downloads.js",
    "editor_record.js",
    "editor_store.js",
    "work_db.js",
    "webm_seekable.js",
    "editor.css",
    "texts.js",
    "kit_zip.js",
    "kit_checks.js",
    "kit.js",
    "kit.wasm",
    "copperline.js",
    "copperline.wasm",
    "chiptune3.js",
    "chiptune3.worklet.js",
    "libopenmpt.worklet.js",
    "favicon.png",
};

// The built-in page fetches no archive; this one names its own on the html element.
std::string with_archive_named(std::string html)
{
    const std::string open = "<html lang=\"en\"";
    const std::string named = open + " data-archive=\"" + web_archive_name + "\">";
    const std::size_t at = html.find(open);
    if (at == std::string::npos)
        return "";
    if (html.compare(at, named.size(), named) == 0)
        return html;
    // The one extra character compared is the closing bracket, so an html element with any further
    // attribute is refused rather than half rewritten.
    if (html.compare(at, open.size() + 1, open + ">") != 0)
        return "";
    return html.replace(at, open.size() + 1, named);
}

// Maps each character once, so the ampersand of an entity just added is not escaped again.
static std::string html_escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return escaped;
}

// Replaces the first element from open to its close (both included) with to, when there is one.
static void replace_element(std::string& html, const std::string& open, const std::string& close, const std::string& to)
{
    const std::size_t at = html.find(open);
    // The search for close starts after open, because open may contain close itself: the
    // aria-label call below has a quote in both. A missing open passes npos on, and html stays as
    // it is.
    const std::size_t end = at == std::string::npos ? at : html.find(close, at + open.size());
    if (end != std::string::npos)
        html.replace(at, end + close.size() - at, to);
}

// Removes every element from open to its close, with its line's indent and end when it fills its line.
static void remove_elements(std::string& html, const std::string& open, const std::string& close)
{
    for (std::size_t at; (at = html.find(open)) != std::string::npos;) {
        std::size_t end = html.find(close, at + open.size());
        if (end == std::string::npos)
            return;
        end += close.size();
        // Finds where the line's indent starts. With a newline at 0, two spaces and the element at
        // 3, the last non-space is at 0, so line is 1 and the indent goes with the element.
        const std::size_t line = html.find_last_not_of(' ', at - 1) + 1;
        const bool whole_line = (line == 0 || html[line - 1] == '\n') && end < html.size() && html[end] == '\n';
        html.erase(whole_line ? line : at, whole_line ? end + 1 - line : end - at);
    }
}

std::string with_page_settings(std::string html, const IntroSettings& settings)
{
    const std::string title = html_escaped(settings.title);
    replace_element(html, "<title>", "</title>", "<title>" + (title.empty() ? "copperline" : title) + "</title>");
    // The old heading goes before a new one is inserted, so applying settings again does not stack
    // headings, and an empty title leaves none.
    remove_elements(html, "<h1 id=\"title\">", "</h1>");
    const std::size_t stage = html.find("<main id=\"stage\">");
    if (!title.empty() && stage != std::string::npos)
        html.insert(stage, "<h1 id=\"title\">" + title + "</h1>\n");
    // Removal is one way: later settings with the editor on do not bring the element back.
    // make_one_file uses the same call with editor at 0 on a page that already has its settings.
    if (!settings.editor)
        remove_elements(html, "<p id=\"tools\">", "</p>");
    if (!settings.steer) {
        remove_elements(html, "<span class=\"steers\">", "</span>");
        replace_element(html, "aria-label=\"the intro: ", "\"", "aria-label=\"the intro\"");
    }
    return html;
}

std::string with_favicon(std::string html, const Picture& logo)
{
    const std::vector<unsigned char> ico = ico_of(favicon_picture(logo));
    // The new tag starts with the same text that is searched for, so a later call replaces the
    // icon instead of adding a second one.
    if (!ico.empty())
        replace_element(html, "<link rel=\"icon\"", ">",
                        "<link rel=\"icon\" type=\"image/x-icon\" href=\"" + data_url("image/x-icon", ico) + "\">");
    return html;
}

IntroSettings assets_settings(const std::vector<AttachedAsset>& assets)
{
    // The first asset of that name wins, and its bytes must already be descrambled.
    for (const AttachedAsset& asset : assets)
        if (asset.name == settings_asset)
            return read_intro_settings(asset.bytes.data(), asset.bytes.size());
    return IntroSettings{};
}

// The intro's logo as RGBA, its key transparent; empty when the assets hold none the loader reads.
static Picture assets_logo(const std::vector<AttachedAsset>& assets)
{
    Picture logo;
    std::string fault;
    // There is no early exit, so the last logo entry decides: if it cannot be read, a logo taken
    // from an earlier entry is cleared too.
    for (const AttachedAsset& asset : assets)
        if (asset.name == kit_file(KitFileId::logo).archive_name &&
            !picture_from_loader_bmp(asset.bytes.data(), std::int32_t(asset.bytes.size()), logo, fault))
            logo = Picture{};
    return logo;
}

std::string kit_page_index(const std::string& html, const std::vector<AttachedAsset>& assets)
{
    const std::string named = with_archive_named(html);
    if (named.empty())
        return "";
    return with_favicon(with_page_settings(named, assets_settings(assets)), assets_logo(assets));
}
