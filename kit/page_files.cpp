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
