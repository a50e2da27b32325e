// one_file_web.cpp -- the editor's "download one file": the page's files and the archive of the
// intro as it plays, made into one HTML file by the kit's own code (kit/one_file.h), the file
// copperline-kit build --html writes. The answer is a record on the heap that the page reads and frees.
#include "kit/one_file.h"
#include <emscripten.h>
#include <string>
#include <vector>

// The files gathered, then the answer: the one file, or why it cannot be made.
struct WebOneFile {
    std::vector<PageFile> page;
    bool made = false;
    std::string text;   // made: the HTML; else the fault
};

extern "C" {

// The page's files the one file is made of, by index, then null.
EMSCRIPTEN_KEEPALIVE const char* web_one_file_source(int index)
{
    return index >= 0 && index < one_file_source_count ? one_file_sources[index] : nullptr;
}

EMSCRIPTEN_KEEPALIVE WebOneFile* web_one_file_begin() { return new WebOneFile; }

EMSCRIPTEN_KEEPALIVE void web_one_file_add(WebOneFile* r, const char* name, const unsigned char* bytes, int size)
{
    r->page.push_back({name, std::vector<unsigned char>(bytes, bytes + (size > 0 ? size : 0))});
}

// Makes the file of the files added and the archive (as web_page_archive_end gives it).
EMSCRIPTEN_KEEPALIVE void web_one_file_make(WebOneFile* r, const unsigned char* archive, int size)
{
    r->made =
        make_one_file(r->page, std::vector<unsigned char>(archive, archive + (size > 0 ? size : 0)), r->text, r->text);
    r->page.clear();
}

EMSCRIPTEN_KEEPALIVE int web_one_file_made(const WebOneFile* r) { return r->made; }
EMSCRIPTEN_KEEPALIVE const char* web_one_file_text(const WebOneFile* r) { return r->text.data(); }
EMSCRIPTEN_KEEPALIVE int web_one_file_size(const WebOneFile* r) { return int(r->text.size()); }
EMSCRIPTEN_KEEPALIVE void web_one_file_free(WebOneFile* r) { delete r; }

}   // extern "C"
