// page_assets.cpp -- the page's assets by name, and the plain archives built from them.
#include "web/page_assets.h"
#include "assets/archive.h"
#include "assets/intro_settings.h"
#include "music/music.h"
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// An asset the page gave: its bytes as the archive holds them, and where they came from.
struct PageAsset {
    Bytes bytes;
    PageFile from;
};

// Every asset the page has replaced, by archive name: set (for the next show) and good (what the
// last show that started used). The song that last played is kept apart (the base one when absent):
// its show may have started with another that the player then refused.
static std::map<std::string, PageAsset> set_assets, good_assets, played_song;

// A directory and data area as archive_fetch walks them, every entry already plain.
struct PageArchive {
    std::vector<ArchiveEntry> directory;   // ends with the null-named entry
    Bytes data;
};

// The archive the running (or last) show fetched from, and the one being tried; they swap when a
// tried start succeeds. Scene texts point into the data, so it lives until the next swap.
static PageArchive archives[2];
static int good_slot = -1;   // -1: the base archive

// The archive the page's assets replace entries of: the built-in one, or a kit's beside the page.
static ArchiveEntry* base_directory = archive_directory;
static unsigned char* base_data = archive_data;

void use_page_base(ArchiveEntry* directory, unsigned char* data)
{
    base_directory = directory;
    base_data = data;
    if (good_slot < 0)
        use_archive(directory, data);
}

static bool base_holds(const char* name)
{
    for (const ArchiveEntry* entry = base_directory; entry->name; ++entry)
        if (std::string(entry->name) == name)
            return true;
    return false;
}

// The settings' form may be given though the base archive holds none: the built-in intro has none.
bool page_asset_known(const char* name) { return base_holds(name) || std::string(name) == settings_asset; }

// The last good show's archive's names in its order: the base archive's, then the page's settings
// when the base holds none (the built-in archive).
const char* page_asset_name(int index)
{
    for (const ArchiveEntry* entry = base_directory; entry->name; ++entry, --index)
        if (index == 0)
            return entry->name;
    const bool own_settings = !base_holds(settings_asset) && good_assets.count(settings_asset) != 0;
    return index == 0 && own_settings ? settings_asset : nullptr;
}

int set_page_asset(const char* name, const unsigned char* bytes, std::int32_t size, const char* file_name,
                   const unsigned char* file_bytes, std::int32_t file_size)
{
    if (!page_asset_known(name) || size < 0 || (size > 0 && !bytes))
        return 0;
    PageAsset& asset = set_assets[name];
    asset.bytes.assign(bytes, bytes + size);
    asset.from.name = file_name ? file_name : "";
    asset.from.bytes.assign(file_bytes, file_bytes + (file_bytes && file_size > 0 ? file_size : 0));
    return 1;
}

// By the bytes alone: a file of another name with the same bytes makes the same show.
bool page_assets_tried_differ()
{
    if (set_assets.size() != good_assets.size())
        return true;
    for (auto set = set_assets.begin(), good = good_assets.begin(); set != set_assets.end(); ++set, ++good)
        if (set->first != good->first || set->second.bytes != good->second.bytes)
            return true;
    return false;
}

void keep_page_song()
{
    played_song.erase(song_asset);
    if (const auto good = good_assets.find(song_asset); good != good_assets.end())
        played_song.insert(*good);
}

const char* refuse_page_song()
{
    const auto good = good_assets.find(song_asset), played = played_song.find(song_asset);
    const bool good_given = good != good_assets.end(), played_given = played != played_song.end();
    if (good_given == played_given && (!good_given || good->second.bytes == played->second.bytes))
        return "";
    set_assets.erase(song_asset);
    if (played_given)
        set_assets.insert(*played);
    return good_given ? good->second.from.name.c_str() : "";   // good stays until the next start
}

const unsigned char* builtin_asset(const char* name, std::int32_t* size)
{
    if (!base_holds(name))
        return nullptr;
    return archive_fetch_from(base_directory, base_data, name, size);   // descrambles once
}

// The last good show's record of an asset, or null where it had the base archive's.
static const PageAsset* good_record(const char* name)
{
    const auto& kept = std::string(name) == song_asset ? played_song : good_assets;
    const auto good = kept.find(name);
    return good == kept.end() ? nullptr : &good->second;
}

const unsigned char* good_page_asset(const char* name, std::int32_t* size)
{
    const PageAsset* good = good_record(name);
    if (!good)
        return builtin_asset(name, size);
    *size = std::int32_t(good->bytes.size());
    return good->bytes.data();
}

const PageFile* good_page_file(const char* name)
{
    const PageAsset* good = good_record(name);
    return good && !good->from.name.empty() ? &good->from : nullptr;
}

// The base directory's names in its order, each with the page's bytes or the base ones, then the
// page's settings when the base holds none (the built-in archive).
static void build_archive(PageArchive& archive)
{
    archive.directory.clear();
    archive.data.clear();
    for (const ArchiveEntry* entry = base_directory; entry->name; ++entry) {
        const auto given = set_assets.find(entry->name);
        std::int32_t size = 0;
        const unsigned char* bytes = nullptr;
        if (given != set_assets.end()) {
            bytes = given->second.bytes.data();
            size = std::int32_t(given->second.bytes.size());
        } else {
            bytes = builtin_asset(entry->name, &size);
        }
        archive.data.insert(archive.data.end(), bytes, bytes + size);
        archive.directory.push_back({size, entry->name, true});
    }
    const auto settings = set_assets.find(settings_asset);
    if (settings != set_assets.end() && !base_holds(settings_asset)) {
        const Bytes& bytes = settings->second.bytes;
        archive.data.insert(archive.data.end(), bytes.begin(), bytes.end());
        archive.directory.push_back({std::int32_t(bytes.size()), settings_asset, true});
    }
    archive.directory.push_back({0, nullptr, true});
}

static void use_slot(int slot)
{
    if (slot < 0)
        use_archive(base_directory, base_data);
    else
        use_archive(archives[slot].directory.data(), archives[slot].data.data());
}

static int tried_slot() { return good_slot == 0 ? 1 : 0; }

void try_page_assets()
{
    if (set_assets.empty() && good_slot < 0)
        return;   // nothing replaced yet: the built-in archive as it is
    build_archive(archives[tried_slot()]);
    use_slot(tried_slot());
}

void keep_page_assets()
{
    if (set_assets.empty() && good_slot < 0)
        return;
    good_slot = tried_slot();
    good_assets = set_assets;
    archives[tried_slot()] = PageArchive{};
}

void back_to_good_assets()
{
    set_assets = good_assets;
    archives[tried_slot()] = PageArchive{};
    use_slot(good_slot);
}
