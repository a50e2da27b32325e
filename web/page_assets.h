// page_assets.h -- the assets the page's editor hands in, kept in the instance, and the archives
// the shows fetch from; only main.cpp's show control changes them, between shows or before a start.
#pragma once
#include <cstdint>

// The archive the page's assets stand in for: a kit's archive beside the page, in place of the
// built-in one. Set before the first show.
struct ArchiveEntry;
void use_page_base(ArchiveEntry* directory, unsigned char* data);

// True for the names the base archive holds: the only ones the page may replace.
bool page_asset_known(const char* name);

// A copy of size bytes becomes the named asset of the next show; 0 for a name the archive does not
// hold or a size below 0. forget_page_asset puts the built-in one back.
int set_page_asset(const char* name, const unsigned char* bytes, std::int32_t size);
void forget_page_asset(const char* name);

// True when the assets set differ from the last good show's in any name.
bool page_assets_tried_differ();

// Points archive_fetch at an archive of the assets set so far (the built-in bytes where the page
// gave none), for the next start_intro. The archive the running show uses stays as it is.
void try_page_assets();

// After a start with the tried assets: they become the last good ones, and the earlier archive
// goes (its show has stopped).
void keep_page_assets();

// After a refusal: the assets set since the last good show are dropped, and archive_fetch walks
// the last good archive again (the built-in one when no show has started yet).
void back_to_good_assets();

// The base archive's plain bytes of an asset, or null; size receives its byte count.
const unsigned char* builtin_asset(const char* name, std::int32_t* size);

// The named asset the last good show started with (the base archive's where the page gave none),
// plain, or null for a name the archive does not hold; size receives its byte count.
const unsigned char* good_page_asset(const char* name, std::int32_t* size);
