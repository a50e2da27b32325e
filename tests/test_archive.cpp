// test_archive.cpp -- the archive walk, descrambling once per entry, and the disk fall-back.
#include "asset_names.h"   // generated from the build's list
#include "assets/archive.h"
#include "assets/scramble_key.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/scoped_archive.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Tests how a name becomes bytes: the archive's directory is walked first, then the disk is tried.
// make_fixture_archive scrambles a small archive and fetch runs the walk on it directly, while
// ScopedArchive swaps it in for the calls that take no archive. A fetch descrambles an entry in
// place and marks it plain, so a test that needs a fixture builds its own. Sizes preset to odd
// values show that a failed read leaves them alone. The last tests compare the built-in archive
// with its source files.
struct Asset {
    const char* name;
    std::string bytes;
};

// Sizes 3 and 10 keep the key's position from lining up across entries; "beta" wraps the key;
// the second "alpha" must never be reached.
const Asset fixture_assets[] = {
    {"alpha", "abc"}, {"beta", "0123456789"}, {"empty", ""}, {"gamma", "hello"}, {"alpha", "zz"},
};

// The walk returns pointers into data and sets flags in directory, so neither vector may grow or
// go away while a fetched pointer is in use.
struct FixtureArchive {
    std::vector<ArchiveEntry> directory;
    std::vector<unsigned char> data;
};

// Scrambled here with its own loop, from the key's first byte for every entry, as the packer does.
FixtureArchive make_fixture_archive()
{
    FixtureArchive archive;
    for (const Asset& asset : fixture_assets) {
        archive.directory.push_back({std::int32_t(asset.bytes.size()), asset.name, false});
        // Restarting i restarts the key: in beta, byte 7 is scrambled with key byte 0 again and
        // byte 9 with key byte 2. The entries start at 0 for alpha, 3 for beta, 13 for empty and
        // gamma, and 18 for the second alpha.
        for (std::size_t i = 0; i < asset.bytes.size(); ++i)
            archive.data.push_back(static_cast<unsigned char>(asset.bytes[i] ^ scramble_key[i % 7]));
    }
    // The null name ends the walk; no count is passed with the directory.
    archive.directory.push_back({0, nullptr, false});
    return archive;
}

std::string text_of(const unsigned char* bytes, std::int32_t size)
{
    // Built from a count, as nothing in the archive's data marks where one entry ends.
    return std::string(reinterpret_cast<const char*>(bytes), std::size_t(size));
}

void write_text(const std::string& name, const std::string& text)
{
    write_file(name, std::vector<unsigned char>(text.begin(), text.end()));
}

unsigned char* fetch(FixtureArchive& archive, const char* name, std::int32_t* size)
{
    // Names its archive outright, so the one archive_fetch walks stays as it was.
    return archive_fetch_from(archive.directory.data(), archive.data.data(), name, size);
}

}   // namespace

TEST(ArchiveFetch, EntriesStartAtTheRunningSumOfEarlierSizes)
{
    struct Case {
        const char* name;
        std::ptrdiff_t offset;
        const char* plain;
    };
    // beta starts at 3 and ends at 3 + 10 = 13. The empty entry adds nothing, so it and gamma
    // share offset 13.
    const Case cases[] = {{"alpha", 0, "abc"}, {"beta", 3, "0123456789"}, {"empty", 13, ""}, {"gamma", 13, "hello"}};
    FixtureArchive archive = make_fixture_archive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty entry must set 0, which a start of 0 would hide.
        std::int32_t size = -1;
        const unsigned char* bytes = fetch(archive, c.name, &size);
        EXPECT_EQ(bytes - archive.data.data(), c.offset);
        EXPECT_EQ(text_of(bytes, size), c.plain);
    }
}

TEST(ArchiveFetch, FirstMatchingEntryWins)
{
    FixtureArchive archive = make_fixture_archive();
    std::int32_t size = 0;
    const unsigned char* bytes = fetch(archive, "alpha", &size);
    EXPECT_EQ(bytes, archive.data.data());
    EXPECT_EQ(text_of(bytes, size), "abc");
    EXPECT_FALSE(archive.directory[4].plain) << "the later entry of the same name was descrambled";
}

TEST(ArchiveFetch, ArchiveWinsOverADiskFileOfTheSameName)
{
    ScratchFolder folder;
    write_text("gamma", "from disk");
    FixtureArchive archive = make_fixture_archive();
    std::int32_t size = 0;
    const unsigned char* bytes = fetch(archive, "gamma", &size);
    EXPECT_EQ(bytes, archive.data.data() + 13);
    EXPECT_EQ(text_of(bytes, size), "hello");
}

TEST(ArchiveFetch, NamesMatchOnlyByteForByte)
{
    ScratchFolder folder;
    write_text("Gamma", "capital");
    write_text("gamma", "lower");
    FixtureArchive archive = make_fixture_archive();
    struct Case {
        const char* name;
        const char* disk_text;   // what the fall-back finds
    };
    // ./gamma opens the same disk file as gamma but is another name to the archive. gamm is a
    // prefix and the last has a trailing space; neither exists on disk, so both give null.
    const Case cases[] = {{"Gamma", "capital"}, {"./gamma", "lower"}, {"gamm", nullptr}, {"gamma ", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t size = 0;
        const unsigned char* bytes = fetch(archive, c.name, &size);
        if (!c.disk_text) {
            EXPECT_EQ(bytes, nullptr);
            continue;
        }
        ASSERT_NE(bytes, nullptr);
        // A pointer outside the fixture's data shows that the bytes came from disk.
        EXPECT_FALSE(bytes >= archive.data.data() && bytes < archive.data.data() + archive.data.size());
        EXPECT_EQ(text_of(bytes, size), c.disk_text);
    }
    EXPECT_FALSE(archive.directory[3].plain) << "a near miss descrambled gamma";
}

TEST(ArchiveFetch, NullOutSizeStillGivesTheBytes)
{
    FixtureArchive archive = make_fixture_archive();
    const unsigned char* bytes = fetch(archive, "beta", nullptr);
    EXPECT_EQ(bytes, archive.data.data() + 3);
    EXPECT_EQ(text_of(bytes, 10), "0123456789");
}

TEST(ArchiveFetch, MissingNameGivesNullAndLeavesTheSizeAlone)
{
    ScratchFolder folder;
    FixtureArchive archive = make_fixture_archive();
    std::int32_t size = 1234;
    EXPECT_EQ(fetch(archive, "delta", &size), nullptr);
    EXPECT_EQ(size, 1234);
}

TEST(ArchiveFetch, SecondFetchGivesTheSamePlainBytes)
{
    FixtureArchive archive = make_fixture_archive();
    std::int32_t first_size = 0, second_size = 0;
    const unsigned char* first = fetch(archive, "beta", &first_size);
    // XOR with the same key twice gives the scrambled bytes back, so a second pass over beta would
    // show here; the plain flag marks that its pass is done.
    const unsigned char* second = fetch(archive, "beta", &second_size);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second_size, 10);
    EXPECT_EQ(text_of(second, second_size), "0123456789");
    EXPECT_TRUE(archive.directory[1].plain);
}

TEST(ArchiveFetch, KeyRestartsAtEveryEntry)
{
    FixtureArchive archive = make_fixture_archive();
    // Out of directory order, so neither an entry's place in the data nor the fetch before it can
    // stand in for the key's start.
    for (const char* name : {"gamma", "beta", "alpha"}) {
        SCOPED_TRACE(name);
        std::int32_t size = 0;
        const unsigned char* bytes = fetch(archive, name, &size);
        // find_if stops at the first alpha, so abc is expected and not zz, as in the walk.
        const Asset* asset = std::find_if(std::begin(fixture_assets), std::end(fixture_assets),
                                          [name](const Asset& a) { return std::strcmp(a.name, name) == 0; });
        EXPECT_EQ(text_of(bytes, size), asset->bytes);
    }
}

TEST(ArchiveDescramble, XorsWithTheRepeatingKeyFromItsFirstByte)
{
    for (int call = 0; call < 2; ++call) {
        // Zero XOR key leaves the key itself. 17 bytes take it round twice and three bytes into a
        // third, and the second call shows that no position is carried over.
        std::vector<unsigned char> bytes(17, 0);
        descramble(bytes.data(), std::int32_t(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], static_cast<unsigned char>(scramble_key[i % 7])) << "call " << call << " byte " << i;
    }
}

TEST(ArchiveDescramble, NoCountChangesNothing)
{
    // A negative count must act as zero, not turn into a huge unsigned length.
    for (std::int32_t count : {0, -1}) {
        unsigned char bytes[2] = {0x5A, 0xA5};
        descramble(bytes, count);
        EXPECT_EQ(bytes[0], 0x5A);
        EXPECT_EQ(bytes[1], 0xA5);
    }
}

TEST(ArchiveUse, FetchWalksTheArchiveATestPointsItAt)
{
    FixtureArchive archive = make_fixture_archive();
    // Declared after archive and so destroyed before it: the built-in archive is back in place
    // before the fixture's memory goes.
    const ScopedArchive scoped(archive.directory.data(), archive.data.data());
    std::int32_t size = 0;
    const unsigned char* bytes = archive_fetch("gamma", &size);
    EXPECT_EQ(bytes, archive.data.data() + 13);
    EXPECT_EQ(text_of(bytes, size), "hello");
}

TEST(ArchiveDisk, ReadsTheWholeFileWithAZeroAfterIt)
{
    ScratchFolder folder;
    // The pattern runs through every byte value, zero included: byte 73 is 7 * 73 + 1 = 512,
    // stored as 0. A read that stopped at a zero would come up short.
    std::vector<unsigned char> contents(300);
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<unsigned char>(i * 7 + 1);
    write_file("blob.bin", contents);
    std::int32_t size = 0;
    const unsigned char* bytes = read_whole_file("blob.bin", &size);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(size, 300);
    EXPECT_TRUE(std::equal(contents.begin(), contents.end(), bytes));
    // Index 300 is one past the file's bytes: the buffer holds size + 1, so a text can be read as
    // a C string.
    EXPECT_EQ(bytes[300], 0);
    EXPECT_NE(read_whole_file("blob.bin", nullptr), nullptr);
}

TEST(ArchiveDisk, ZeroByteFileGivesOneZeroByteAndSizeZero)
{
    ScratchFolder folder;
    write_file("empty.txt", {});
    std::int32_t size = 99;
    // The built-in archive has no such name, so this goes through to disk. An empty file must
    // differ from a missing one, which gives null.
    const unsigned char* bytes = archive_fetch("empty.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(bytes[0], 0);
}

TEST(ArchiveDisk, ReportsTheBytesActuallyRead)
{
    // A sysfs attribute seeks to a length of a page but reads a few bytes.
    const char* path = "/sys/devices/system/cpu/online";
    // Taking an error code keeps a missing path from throwing, so the test can skip.
    std::error_code error;
    const auto seek_length = std::filesystem::file_size(path, error);
    if (error)
        GTEST_SKIP() << path << " is not here";
    const std::vector<unsigned char> contents = read_file(path);
    if (contents.size() == seek_length)
        GTEST_SKIP() << path << " reads as long as it seeks";
    std::int32_t size = -1;
    const unsigned char* bytes = read_whole_file(path, &size);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(size, std::int32_t(contents.size()));
    EXPECT_TRUE(std::equal(contents.begin(), contents.end(), bytes));
    EXPECT_EQ(bytes[size], 0);
}

TEST(ArchiveDisk, UnsizableFileGivesNullAndLeavesTheSizeAlone)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abc", 3), 3);   // the write end stays open, so opening does not wait
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    std::int32_t size = 77;
    EXPECT_EQ(read_whole_file(path.c_str(), &size), nullptr);
    EXPECT_EQ(size, 77);
    close(ends[0]);
    close(ends[1]);
}

TEST(ArchiveDisk, FileTooLongForA32BitSizeGivesNull)
{
    ScratchFolder folder;
    write_file("huge.bin", {});
    std::error_code error;
    // 2^31 is one more than the largest std::int32_t, 2147483647.
    std::filesystem::resize_file("huge.bin", std::uintmax_t(1) << 31, error);   // sparse: no bytes written
    if (error)
        GTEST_SKIP() << "cannot make a sparse 2 GiB file here";
    std::int32_t size = 5;
    EXPECT_EQ(read_whole_file("huge.bin", &size), nullptr);
    EXPECT_EQ(size, 5);
}

TEST(ArchiveDisk, RefusesWhatIsNotARegularFileOrTooLargeSayingWhy)
{
    ScratchFolder folder;
    std::filesystem::create_directory("folder.bmp");
    write_file("huge.bmp", {});
    // One byte over the limit; a later test reads a file of exactly the limit, so together they
    // pin the edge.
    std::filesystem::resize_file("huge.bmp", std::uintmax_t(largest_disk_asset) + 1);   // sparse
    struct Case {
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {"folder.bmp", "a directory, not a file"},
        {"/dev/null", "a device, not a regular file"},
        {"huge.bmp", "larger than the 64 MiB an asset may be"},
        {".", "a directory, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t size = 41;
        EXPECT_EQ(read_whole_file(c.name, &size), nullptr);
        EXPECT_EQ(size, 41);
        ASSERT_NE(disk_refusal(), nullptr);
        EXPECT_STREQ(disk_refusal(), c.refusal);
    }
}

TEST(ArchiveDisk, NamedPipeIsRefusedWithoutWaitingForAWriter)
{
    ScratchFolder folder;
    ASSERT_EQ(mkfifo("song.xm", 0600), 0);
    alarm(10);   // a reader that waits for a writer would wait for ever: SIGALRM ends the test instead
    std::int32_t size = 8;
    EXPECT_EQ(read_whole_file("song.xm", &size), nullptr);
    // Cancelled once the read is back, or the signal would end a later test.
    alarm(0);
    EXPECT_EQ(size, 8);
    ASSERT_NE(disk_refusal(), nullptr);
    EXPECT_STREQ(disk_refusal(), "a named pipe, not a regular file");
}

TEST(ArchiveDisk, FileOfTheLargestSizeIsReadAndAMissingOneIsNoRefusal)
{
    ScratchFolder folder;
    write_file("big.bmp", {});
    std::filesystem::resize_file("big.bmp", std::uintmax_t(largest_disk_asset));
    std::filesystem::create_directory("folder");
    read_whole_file("folder", nullptr);   // leaves a refusal behind, which the reads below clear
    std::int32_t size = 0;
    unsigned char* bytes = read_whole_file("big.bmp", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, largest_disk_asset);
    EXPECT_EQ(disk_refusal(), nullptr);
    // The caller owns the buffer; at 64 MiB this one is worth giving back before the test goes on.
    std::free(bytes);
    // Sets a refusal again, so the null after the missing file is one that its read cleared.
    read_whole_file("folder", nullptr);
    EXPECT_EQ(read_whole_file("nowhere.bmp", &size), nullptr);
    EXPECT_EQ(disk_refusal(), nullptr);
}

TEST(ArchiveFetchOptional, ReportsARefusedFileInOneLineAndAMissingOneNot)
{
    ScratchFolder folder;
    std::filesystem::create_directory("scrolltext.txt");
    ArchiveEntry nothing[] = {{0, nullptr, false}};   // every name goes to disk
    const ScopedArchive scoped(nothing, nullptr);
    // The capture spans both fetches, so the single expected line also proves that the missing
    // file printed nothing.
    testing::internal::CaptureStderr();
    std::int32_t size = 6;
    EXPECT_EQ(archive_fetch_optional("scrolltext.txt", &size), nullptr);
    EXPECT_EQ(archive_fetch_optional("scrolltext2.txt", &size), nullptr);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "copperline: cannot load \"scrolltext.txt\": a directory, not a file; going on without it\n");
}

// The archive the build packs from assets/data/.

namespace {

std::string asset_path(const char* name) { return std::string(COPPERLINE_SOURCE_DIR) + "/assets/data/" + name; }

}   // namespace

TEST(BuiltInArchive, HoldsTheEightAssetsInByteOrderOfTheirNames)
{
    std::vector<std::string> names;
    for (const ArchiveEntry* entry = archive_directory; entry->name; ++entry)
        names.push_back(entry->name);
    // asset_names is the build's own list, so this compares what was packed with what was asked
    // for, order included; an entry packed twice would show as well.
    const std::vector<std::string> listed(std::begin(asset_names), std::end(asset_names));
    EXPECT_EQ(names, listed);
    EXPECT_EQ(listed.size(), 8u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << "the build's list is not in byte order";
}

TEST(BuiltInArchive, EveryEntryIsItsFilePlainAtTheRunningOffset)
{
    ScratchFolder folder;
    // Summed from the source files' lengths, not from the directory's sizes, so a wrong size in
    // the directory also shows as a wrong offset from the next entry on.
    std::size_t offset = 0;
    for (const ArchiveEntry* entry = archive_directory; entry->name; ++entry) {
        SCOPED_TRACE(entry->name);
        const std::vector<unsigned char> contents = read_file(asset_path(entry->name));
        write_file(entry->name, {'d', 'i', 's', 'k'});   // must not be read: the archive holds the name
        std::int32_t size = -1;
        const unsigned char* bytes = archive_fetch(entry->name, &size);
        EXPECT_EQ(bytes, archive_data + offset);
        ASSERT_EQ(size, std::int32_t(contents.size()));
        EXPECT_TRUE(std::equal(contents.begin(), contents.end(), bytes));
        offset += contents.size();
    }
}

TEST(BuiltInArchive, SecondFetchGivesTheSamePlainBytes)
{
    for (const char* name : {"palkki.bmp", "scrolltext2.txt"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> contents = read_file(asset_path(name));
        std::int32_t size = 0;
        // Whatever ran before, the second fetch meets an entry that is already plain; passed
        // through the key once more it would come out scrambled.
        archive_fetch(name, nullptr);
        const unsigned char* bytes = archive_fetch(name, &size);
        ASSERT_NE(bytes, nullptr);
        ASSERT_EQ(size, std::int32_t(contents.size()));
        EXPECT_TRUE(std::equal(contents.begin(), contents.end(), bytes));
    }
}

TEST(BuiltInArchive, NameInAnotherCaseIsLookedForOnDisk)
{
    ScratchFolder folder;
    std::int32_t size = 3;
    // Nothing of that name is on disk yet. The same call succeeds once the file is there, so a
    // miss is not remembered.
    EXPECT_EQ(archive_fetch("Logo.bmp", &size), nullptr);
    EXPECT_EQ(size, 3);
    write_file("Logo.bmp", {'x'});
    const unsigned char* bytes = archive_fetch("Logo.bmp", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(bytes[0], 'x');
}

TEST(ArchiveHolds, TellsArchiveNamesFromDiskOnes)
{
    EXPECT_TRUE(archive_holds("logo.bmp"));
    EXPECT_TRUE(archive_holds("chip-huora.xm"));
    EXPECT_FALSE(archive_holds("Logo.bmp"));
    EXPECT_FALSE(archive_holds("logo.bmp "));
    FixtureArchive archive = make_fixture_archive();
    // From here archive_holds looks in the fixture: it follows the archive in use, so gamma is
    // held and logo.bmp no longer is.
    const ScopedArchive scoped(archive.directory.data(), archive.data.data());
    EXPECT_TRUE(archive_holds("gamma"));
    EXPECT_FALSE(archive_holds("logo.bmp"));
}
