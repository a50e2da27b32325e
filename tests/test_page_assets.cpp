// test_page_assets.cpp -- the page's assets as the web engine keeps them: the archive a start tries,
// the last good show's assets and files that the page's downloads ask for, and the song the page's
// player judges only after its show has started. Built natively: page_assets needs only the archive.
#include "assets/archive.h"
#include "music/music.h"
#include "web/page_assets.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr char text_asset[] = "scrolltext.txt";
constexpr char logo_asset[] = "logo.bmp";

// The bytes carry no terminating NUL, so what goes in has exactly the length of the text.
Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Hands over an asset and, optionally, the file it came from; by default there is no file and its
// name goes in as an empty string. The ASSERT inside ends only this helper, so after a failure the
// calling test still runs on.
void set(const char* name, const std::string& bytes, const PageFile& from = {})
{
    const Bytes b = bytes_of(bytes);
    // A file without bytes of its own passes null and size 0, as for a module that is itself the
    // asset: {"song.it", {}} gives a name and nothing more.
    const unsigned char* file_bytes = from.bytes.empty() ? nullptr : from.bytes.data();
    ASSERT_EQ(set_page_asset(name, b.data(), std::int32_t(b.size()), from.name.c_str(), file_bytes,
                             std::int32_t(from.bytes.size())),
              1)
        << name;
}

// What the next start_intro would read for the name, after try_page_assets.
std::string fetched(const char* name)
{
    // The size bounds the string built from the bytes, so nothing here relies on a terminator; a
    // null result becomes "(none)", which a failed comparison then prints.
    std::int32_t size = 0;
    const unsigned char* bytes = archive_fetch(name, &size);
    return bytes ? std::string(bytes, bytes + size) : "(none)";
}

std::string good(const char* name)
{
    std::int32_t size = 0;
    const unsigned char* bytes = good_page_asset(name, &size);
    return bytes ? std::string(bytes, bytes + size) : "(none)";
}

// Has no null check, so the name must be one that has a built-in asset.
std::string builtin(const char* name)
{
    std::int32_t size = 0;
    const unsigned char* bytes = builtin_asset(name, &size);
    return std::string(bytes, bytes + size);
}

// A show that starts with the assets set so far.
void started()
{
    // The order matters: trying puts the set assets where archive_fetch finds them, and keeping
    // then makes them the last good ones. A song is the exception and becomes good only through
    // keep_page_song.
    try_page_assets();
    keep_page_assets();
}

TEST(PageAssets, RefusesNamesTheArchiveDoesNotHold)
{
    const Bytes b = bytes_of("x");
    EXPECT_EQ(set_page_asset("nothing.bmp", b.data(), 1), 0);
    // The name is a valid one here, so the negative size alone causes the refusal.
    EXPECT_EQ(set_page_asset(text_asset, b.data(), -1), 0);
    EXPECT_FALSE(page_assets_tried_differ());
}

TEST(PageAssets, AStartTriesTheAssetsSetAndKeepsThemAsGood)
{
    set(text_asset, "HELLO");
    EXPECT_TRUE(page_assets_tried_differ());
    // Needs a state in which no earlier show has kept a text, since the good text must still be
    // the built-in one.
    EXPECT_EQ(good(text_asset), builtin(text_asset)) << "good before any show started with it";
    started();
    EXPECT_EQ(fetched(text_asset), "HELLO");
    EXPECT_EQ(fetched(logo_asset), builtin(logo_asset)) << "an asset the page gave none of";
    EXPECT_EQ(good(text_asset), "HELLO");
    EXPECT_FALSE(page_assets_tried_differ());
    EXPECT_EQ(good_page_file(text_asset), nullptr) << "a typed text came from no file";
}

TEST(PageAssets, ARefusedStartGoesBackToTheLastGoodArchive)
{
    set(text_asset, "GOOD");
    started();
    set(text_asset, "BAD");
    set(logo_asset, "not a bitmap");
    // Only tried, not kept: "BAD" reaches the archive while "GOOD" stays the good text that the
    // next call returns to.
    try_page_assets();
    EXPECT_EQ(fetched(text_asset), "BAD");
    back_to_good_assets();
    EXPECT_EQ(fetched(text_asset), "GOOD");
    EXPECT_EQ(fetched(logo_asset), builtin(logo_asset));
    EXPECT_FALSE(page_assets_tried_differ()) << "the refused assets stayed set";
}

TEST(PageAssets, TheSameBytesFromAnotherFileMakeTheSameShow)
{
    set(logo_asset, "BMP", {"a.png", bytes_of("PNG a")});
    started();
    set(logo_asset, "BMP", {"b.png", bytes_of("PNG b")});
    // Both the file's name and its bytes changed, yet only the asset's bytes, "BMP" in both cases,
    // count as a difference.
    EXPECT_FALSE(page_assets_tried_differ());
}

// The file each asset of the last good show came from, as "download kit" writes it.
struct FileCase {
    const char* what;
    const char* asset;
    PageFile from;
    // Null also ends the test early, so file_bytes is not read in that case.
    const char* file_name;    // null: no file kept
    const char* file_bytes;   // the file's own, when kept apart from the asset
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class PageAssetFiles : public testing::TestWithParam<FileCase> {};

TEST_P(PageAssetFiles, TheLastGoodShowsFileIsKept)
{
    const FileCase& c = GetParam();
    set(c.asset, "ASSET", c.from);
    EXPECT_EQ(good_page_file(c.asset), nullptr) << "kept before its show started";
    started();
    // Compares the text and not the pointers. The song needs this extra step because started()
    // alone does not make its file the good one.
    if (std::string(c.asset) == song_asset)
        keep_page_song();
    const PageFile* file = good_page_file(c.asset);
    if (!c.file_name) {
        EXPECT_EQ(file, nullptr);
        return;
    }
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, c.file_name);
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), c.file_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PageAssetFiles,
    testing::Values(FileCase{"a PNG beside its loader BMP", logo_asset, {"me.png", bytes_of("PNG")}, "me.png", "PNG"},
                    FileCase{"a module that is its asset", song_asset, {"song.it", {}}, "song.it", ""},
                    FileCase{"a typed text", text_asset, {}, nullptr, nullptr}));

TEST(PageAssets, AFileOfAShowThatDidNotStartIsNotKept)
{
    set(logo_asset, "GOOD", {"good.png", bytes_of("PNG good")});
    started();
    set(logo_asset, "BAD", {"bad.png", bytes_of("PNG bad")});
    try_page_assets();
    // Going back must leave the good file's record alone too: the name stays "good.png" although
    // "bad.png" was set and tried after it.
    back_to_good_assets();
    ASSERT_NE(good_page_file(logo_asset), nullptr);
    EXPECT_EQ(good_page_file(logo_asset)->name, "good.png");
}

TEST(PageAssets, ASongIsGoodOnlyOnceThePlayerPlaysIt)
{
    set(song_asset, "SONG A", {"a.xm", {}});
    started();
    EXPECT_EQ(good(song_asset), builtin(song_asset)) << "good before the player played it";
    keep_page_song();
    EXPECT_EQ(good(song_asset), "SONG A");
    EXPECT_EQ(good_page_file(song_asset)->name, "a.xm");
}

TEST(PageAssets, ASongThePlayerRefusesGoesBackToTheLastThatPlayed)
{
    set(song_asset, "SONG A", {"a.xm", {}});
    started();
    keep_page_song();
    set(song_asset, "NOISE", {"noise.xm", {}});
    set(text_asset, "TEXT");
    started();
    // The refusal returns the name of the refused song's file and puts SONG A back among the set
    // assets, so the start that follows fetches SONG A together with the new text.
    EXPECT_STREQ(refuse_page_song(), "noise.xm");
    started();
    EXPECT_EQ(fetched(song_asset), "SONG A");
    EXPECT_EQ(fetched(text_asset), "TEXT") << "the other changes went with the song";
    EXPECT_EQ(good(song_asset), "SONG A");
    // The song now in use is the good one, so a refusal has nothing to replace: it returns an
    // empty name and the archive keeps SONG A.
    EXPECT_STREQ(refuse_page_song(), "") << "the song that played was refused again";
    EXPECT_EQ(fetched(song_asset), "SONG A");
}

TEST(PageAssets, TheFirstRefusedSongGivesTheBaseOneBack)
{
    set(song_asset, "NOISE", {"noise.xm", {}});
    started();
    // No song has been kept yet, so the fallback is the built-in one, which came from no file;
    // that is why good_page_file gives null below.
    EXPECT_STREQ(refuse_page_song(), "noise.xm");
    started();
    EXPECT_EQ(fetched(song_asset), builtin(song_asset));
    EXPECT_EQ(good_page_file(song_asset), nullptr);
    EXPECT_STREQ(refuse_page_song(), "") << "the base song has nothing to go back to";
}

}   // namespace
