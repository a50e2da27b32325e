// page_files.cpp -- the page's file list and its index.html naming the archive.
#include "kit/page_files.h"

const char* const web_page_files[web_page_file_count] = {
    "index.html",
    "index.js",
    "style.css",
    "editor.js",
    "editor_fields.js",
    "editor_checks.js",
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
    if (html.compare(at, open.size() + 1, open + ">") != 0)
        return "";
    return html.replace(at, open.size() + 1, named);
}

static std::string html_escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return escaped;
}

static void replace_first(std::string& html, const std::string& from, const std::string& to)
{
    if (const std::size_t at = html.find(from); at != std::string::npos)
        html.replace(at, from.size(), to);
}

std::string with_page_settings(std::string html, const IntroSettings& settings)
{
    if (!settings.title.empty()) {
        const std::string title = html_escaped(settings.title);
        replace_first(html, "<title>copperline</title>", "<title>" + title + "</title>");
        replace_first(html, "<main id=\"stage\">", "<h1 id=\"title\">" + title + "</h1>\n<main id=\"stage\">");
    }
    if (!settings.editor)
        replace_first(html, "<p id=\"tools\">", "<p id=\"tools\" hidden>");
    return html;
}
