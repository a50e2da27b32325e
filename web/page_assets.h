// page_assets.h -- the assets the page's editor hands in, kept in the instance, and the archives
// the shows fetch from: the one keeper of what the last good show started with, which the page asks
// for its downloads. Only main.cpp's show control changes them, between shows or before a start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The archive the page's assets stand in for: a kit's archive beside the page, in place of the
// built-in one. Set before the first show.
struct ArchiveEntry;
void use_page_base(ArchiveEntry* directory, unsigned char* data);

// True for the names the base archive holds and for the settings' form (assets/intro_settings.h),
// which the built-in archive lacks: the only ones the page may set.
bool page_asset_known(const char* name);

// The base archive's names in its order by index, then null: a kit's own (its settings among them)
// once use_page_base has given its archive, else the built-in ones.
const char* page_asset_name(int index);

// The viewer's file an asset was made from: its name, and its bytes when the asset is not them (a
// PNG, or a BMP the kit wrote again in the loader's form); no bytes: the asset is the file (a module).
struct PageFile {
    std::string name;   // empty: no file (a text typed in the page)
    std::vector<unsigned char> bytes;
};

// A copy of size bytes becomes the named asset of the next show, made from the viewer's file
// file_name (file_size bytes at file_bytes, null when the asset is the file); 0 for a name the
// archive does not hold or a size below 0.
int set_page_asset(const char* name, const unsigned char* bytes, std::int32_t size, const char* file_name = "",
                   const unsigned char* file_bytes = nullptr, std::int32_t file_size = 0);

// True when the assets set differ from the last good show's in any name.
bool page_assets_tried_differ();

// Points archive_fetch at an archive of the assets set so far (the base bytes where the page gave
// none), for the next start_intro; built once a start, and the last good archive stays beside it.
void try_page_assets();

// After a start with the tried assets: they become the last good ones, and the earlier archive
// goes (its show has stopped).
void keep_page_assets();

// After a refusal: the assets set since the last good show are dropped, and archive_fetch walks
// the last good archive again (the base one when no show has started yet).
void back_to_good_assets();

// The song is the one asset a start cannot judge: the page's player says whether it plays only once
// it has tried. keep_page_song: the running show's song played, and is the good one from now on.
// refuse_page_song: it did not, and the next show gets the last song that played (the base one when
// none has); returns the refused song's file name (until the next start), or "" when the running
// show's song is the last that played and nothing changes.
void keep_page_song();
const char* refuse_page_song();

// The base archive's plain bytes of an asset, or null; size receives its byte count.
const unsigned char* builtin_asset(const char* name, std::int32_t* size);

// The named asset of the last good show (the base archive's where the page gave none; the song, the
// last one that played), plain, or null for a name the archive does not hold; size receives its
// byte count.
const unsigned char* good_page_asset(const char* name, std::int32_t* size);

// The file that asset of the last good show came from, or null when none did.
const PageFile* good_page_file(const char* name);
