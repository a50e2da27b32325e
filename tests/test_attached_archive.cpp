// test_attached_archive.cpp -- the archive a kit attaches after the engine: written, found, read back
// entry by entry, and every kind of damage named; and the real program run with one attached.
#include "assets/attached.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <cstring>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Joins archives to a nine-byte engine or to a copy of the real program, writes the result as
// "intro" and compares what the readers report. Archives come either from attached_archive_bytes
// or from payloads laid out by put_u32 and one_entry and closed by sealed. A reader answers in two
// ways, a fault text that is null when nothing is wrong and a found flag, so a file with no
// archive and a file with a damaged one stay distinct. File names are relative, so a test that
// writes one creates its ScratchFolder first.
const std::vector<unsigned char> engine_stand_in = {0x7f, 'E', 'L', 'F', 1, 2, 3, 4, 5};

// The iterators pick the range constructor, so the vector holds the characters alone, with no
// terminating zero.
std::vector<unsigned char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Sizes 3 and 10 keep the key's position from lining up across entries; "empty" has none.
std::vector<AttachedAsset> fixture_assets()
{
    // The zero-length entry checks that an asset without data is still found, not reported as
    // absent.
    return {{"alpha", bytes_of("abc")}, {"beta", bytes_of("0123456789")}, {"empty", {}}};
}

// Nothing is put between the two parts, so the engine's length is also the offset at which the
// archive begins. An empty engine gives a file that is the archive alone.
std::vector<unsigned char> with_archive(const std::vector<unsigned char>& engine,
                                        const std::vector<AttachedAsset>& assets)
{
    std::vector<unsigned char> file = engine;
    const std::vector<unsigned char> archive = attached_archive_bytes(assets);
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
}

TEST(AttachedArchive, EveryEntryReadsBackPlainUnderItsName)
{
    ScratchFolder folder;
    write_file("intro", with_archive(engine_stand_in, fixture_assets()));
    AttachedArchive archive;
    bool found = false;
    ASSERT_EQ(read_attached_archive("intro", archive, found), nullptr);
    ASSERT_TRUE(found);
    for (const AttachedAsset& asset : fixture_assets()) {
        // Starting at -1 keeps a fetch that never sets the size from passing for the empty entry,
        // whose right answer is 0.
        std::int32_t size = -1;
        // The directory and the data are handed over separately; the entries' bytes begin
        // data_offset into archive.data, not at its start.
        unsigned char* got = archive_fetch_from(archive.directory.data(), archive.data.data() + archive.data_offset,
                                                asset.name.c_str(), &size);
        ASSERT_NE(got, nullptr) << asset.name;
        EXPECT_EQ(std::vector<unsigned char>(got, got + size), asset.bytes) << asset.name;
    }
}

TEST(AttachedArchive, TheEntriesAreScrambledInTheFile)
{
    const std::vector<unsigned char> file = with_archive({}, {{"a", bytes_of("plain text here")}});
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find("plain text here"), std::string::npos);
}

TEST(AttachedArchive, AFileWithoutTheMagicCarriesNothing)
{
    ScratchFolder folder;
    // Both files, of 0 and 9 bytes, are shorter than the 24-byte trailer, so looking for one must
    // not read before the file's start.
    for (const std::vector<unsigned char>& file : {std::vector<unsigned char>{}, engine_stand_in}) {
        write_file("intro", file);
        AttachedArchive archive;
        // Set to true beforehand so that the check below passes only if the reader itself writes
        // false.
        bool found = true;
        EXPECT_EQ(read_attached_archive("intro", archive, found), nullptr);
        EXPECT_FALSE(found);
        std::uint64_t length = 0;
        EXPECT_EQ(engine_length("intro", length), nullptr);
        // With no archive the whole file counts as engine.
        EXPECT_EQ(length, file.size());
    }
}

TEST(AttachedArchive, TheEngineEndsWhereItsArchiveBegins)
{
    ScratchFolder folder;
    write_file("intro", with_archive(engine_stand_in, fixture_assets()));
    std::uint64_t length = 0;
    ASSERT_EQ(engine_length("intro", length), nullptr);
    EXPECT_EQ(length, engine_stand_in.size());
}

// A payload written by hand, its trailer's checksum made to match so the directory's own checks speak.
struct Damage {
    const char* name;
    // A function rather than ready bytes, so each damaged file is built when its test runs. The
    // lambdas in the table capture nothing and so convert to this plain pointer.
    std::vector<unsigned char> (*file)();
    // The whole expected text, compared character by character, so rewording a message in the
    // reader means changing it here too.
    const char* fault;
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

// Lowest byte first: 65 becomes 65, 0, 0, 0.
void put_u32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> sealed(std::vector<unsigned char> payload)
{
    // Both values are taken before anything is appended, because they describe the payload without
    // its trailer. The trailer is then 8 bytes of length, 8 of checksum and 8 of magic, 24 in all.
    const std::uint64_t length = payload.size(), checksum = attached_checksum(payload.data(), payload.size());
    for (std::uint64_t v : {length, checksum})
        for (int i = 0; i < 8; ++i)
            payload.push_back(static_cast<unsigned char>(v >> (8 * i)));
    payload.insert(payload.end(), attached_magic, attached_magic + 8);
    return payload;
}

// One entry of the given declared size and name, followed by data bytes.
std::vector<unsigned char> one_entry(std::uint32_t size, const std::string& name, std::size_t data)
{
    // The layout is the entry count, then size, name length, a zero byte and the name, then the
    // data. The declared size and the number of data bytes are separate arguments so that a case
    // can make them disagree.
    std::vector<unsigned char> p;
    put_u32(p, 1);
    put_u32(p, size);
    p.push_back(static_cast<unsigned char>(name.size()));
    p.push_back(0);
    p.insert(p.end(), name.begin(), name.end());
    p.insert(p.end(), data, 'x');
    return p;
}

const Damage damages[] = {
    {"a_data_byte_altered",
     [] {
         auto f = with_archive(engine_stand_in, fixture_assets());
         // Flips one bit 30 bytes into the archive and leaves the trailer as it was, so the stored
         // checksum no longer fits.
         f[engine_stand_in.size() + 30] ^= 1;
         return f;
     },
     "the checksum does not match: the file was cut or altered"},
    {"the_head_cut_off",
     [] {
         auto f = with_archive({}, fixture_assets());
         // With no engine in front, losing one byte leaves the file one byte shorter than payload
         // and trailer need, so the payload would have to start before offset 0.
         f.erase(f.begin());
         return f;
     },
     "the trailer's length runs past the file's start"},
    {"a_length_past_256_mib",
     [] {
         auto f = with_archive(engine_stand_in, fixture_assets());
         // The trailer starts 24 bytes from the end with its length, so offset 3 is worth 2 to the
         // 24th, and 0x20 there adds 512 MiB.
         f[f.size() - 24 + 3] = 0x20;   // 512 MiB and more: refused before the file's size is asked
         return f;
     },
     "the trailer's length is larger than the 256 MiB an archive may be"},
    {"no_directory",
     [] {
         // Two bytes cannot hold even the four-byte entry count.
         return sealed({1, 0});
     },
     "the directory is cut short"},
    {"too_many_entries",
     [] {
         std::vector<unsigned char> p;
         // No entries follow the count, so the expected fault appears only if the count is judged
         // before any entry is read.
         put_u32(p, 65);
         return sealed(p);
     },
     "the directory holds more entries than an intro has"},
    {"an_entry_cut_short",
     [] {
         std::vector<unsigned char> p;
         put_u32(p, 1);
         // The count promises an entry, but one byte is less than its four-byte size field.
         p.push_back(3);
         return sealed(p);
     },
     "the directory is cut short"},
    {"an_empty_name", [] { return sealed(one_entry(1, "", 1)); }, "an entry's name is empty, too long or cut short"},
    {"a_slash_in_a_name", [] { return sealed(one_entry(1, "../x", 1)); }, "an entry's name holds a NUL or a slash"},
    {"an_entry_over_2_gib", [] { return sealed(one_entry(0x80000000u, "a", 1)); },
     "an entry is larger than an asset may be"},
    {"sizes_beyond_the_data", [] { return sealed(one_entry(5, "a", 4)); },
     "the entries' sizes do not add up to the data"},
    {"data_beyond_the_sizes", [] { return sealed(one_entry(5, "a", 6)); },
     "the entries' sizes do not add up to the data"},
};

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, IsNamedAndAttachesNothing)
{
    ScratchFolder folder;
    write_file("intro", GetParam().file());
    AttachedArchive archive;
    bool found = false;
    const char* fault = read_attached_archive("intro", archive, found);
    // A damaged archive still counts as found, which lets a caller tell it from a plain engine;
    // the empty directory below shows that nothing of it is kept.
    EXPECT_TRUE(found);
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault, GetParam().fault);
    EXPECT_TRUE(archive.directory.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Damaged, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// The program itself, copied with an archive after it.
ProgramRun run_intro_with(const std::vector<unsigned char>& archive)
{
    std::vector<unsigned char> file = read_file(INTRO_EXECUTABLE);
    file.insert(file.end(), archive.begin(), archive.end());
    write_file("intro", file);
    // The copy must carry the execute bit to be started as a program.
    chmod("intro", 0755);
    ProgramSettings settings;
    settings.deadline_seconds = 20;
    return run_program("./intro", {"0"}, settings);
}

// A bar that is no bitmap can only come from the attached archive: the built-in one is whole. The
// attached archive stands in for the built-in one whole, so a name it lacks goes to disk.
TEST(AttachedIntro, FetchesItsAssetsFromTheAttachedArchiveAlone)
{
    ScratchFolder folder;
    ProgramRun run = run_intro_with(attached_archive_bytes({{"palkki.bmp", bytes_of("not a bitmap")}}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline: cannot build the scene: cannot load \"palkki.bmp\": shorter than a BMP header\n");
    // The second run overwrites "intro" in the same folder. Its archive is sound but has no
    // "palkki.bmp", and the folder has no such file either, so both places are named in the
    // message.
    run = run_intro_with(attached_archive_bytes({{"scrolltext.txt", bytes_of("text")}}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline: cannot build the scene: cannot load \"palkki.bmp\": neither in the archive nor "
                       "in the working directory\n");
}

TEST(AttachedIntro, ADamagedArchiveIsOneLineAndStatus1)
{
    ScratchFolder folder;
    std::vector<unsigned char> archive = attached_archive_bytes(fixture_assets());
    // Changes a payload byte after the checksum was computed. Comparing the whole error output
    // also proves that nothing else is printed.
    archive[5] ^= 0x40;
    const ProgramRun run = run_intro_with(archive);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline: the archive attached to the program is damaged: the checksum does not match: "
                       "the file was cut or altered\n");
}

}   // namespace
