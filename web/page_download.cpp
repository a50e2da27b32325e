// page_download.cpp -- the editor's downloads read the intro as it plays: the assets the last good
// show started with.
#include "web/page_assets.h"
#include <emscripten.h>

extern "C" {

// The named asset of the last good show, plain; its size through web_good_asset_size.
EMSCRIPTEN_KEEPALIVE const unsigned char* web_good_asset(const char* name)
{
    std::int32_t size = 0;
    return good_page_asset(name, &size);
}

EMSCRIPTEN_KEEPALIVE int web_good_asset_size(const char* name)
{
    std::int32_t size = 0;
    return good_page_asset(name, &size) ? size : -1;
}

}   // extern "C"
