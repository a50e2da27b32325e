// page_download.cpp -- the editor's "download page": the static page's file names, its index.html
// naming the archive and the archive of the intro as it plays, the same as copperline-kit build
// --web writes. The page fetches the files from its own folder and zips them.
#include "assets/attached.h"
#include "kit/page_files.h"
#include "web/page_assets.h"
#include <emscripten.h>
#include <string>
#include <vector>

// The last index.html or archive made for the page, until the next; the page copies it out.
static std::vector<unsigned char> made;

extern "C" {

// The page's files by index, then null: the archive is not among them.
EMSCRIPTEN_KEEPALIVE const char* web_page_file(int index)
{
    return index >= 0 && index < web_page_file_count ? web_page_files[index] : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* web_page_archive_name() { return web_archive_name; }

// index.html as served, naming the archive; its size in bytes, or -1 when it is not the page make
// web builds (nor a kit's). The bytes through web_page_made.
EMSCRIPTEN_KEEPALIVE int web_page_index(const unsigned char* html, int size)
{
    if (size < 0 || (size > 0 && !html))
        return -1;
    const std::string named = with_archive_named(std::string(html, html + size));
    made.assign(named.begin(), named.end());
    return named.empty() ? -1 : int(made.size());
}

// The archive of the assets the last good show started with; its size in bytes, which
// web_page_made holds.
EMSCRIPTEN_KEEPALIVE int web_page_archive()
{
    made = attached_archive_bytes(good_page_assets());
    return int(made.size());
}

EMSCRIPTEN_KEEPALIVE const unsigned char* web_page_made() { return made.data(); }

}   // extern "C"
