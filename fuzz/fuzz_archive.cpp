// fuzz_archive.cpp -- archive_fetch_from over a directory and data area built from the input, and
// read_whole_file through the disk fall-back on files the input writes into a scratch folder.
//
// Input: entry count, then per entry a name and a size (its bytes follow in the data area); file
// count, then per file a name and its contents; the rest are names to fetch, each fetched twice.
// Names come from a four-letter alphabet so entries, files and fetches collide often.
#include "assets/archive.h"
#include "assets/scramble_key.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/bmp_fixture.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

constexpr int most_entries = 8;
constexpr int most_files = 4;
constexpr int most_fetches = 8;
constexpr int unchanged_size = -12345;   // what out_size holds before a fetch that may not set it

struct File {
    std::string name;
    std::vector<unsigned char> bytes;
};

static std::string take_name(FuzzInput& in)
{
    static const char alphabet[] = "ab.A";
    std::string name;
    for (int n = take_range(in, 0, 3); n > 0; --n)
        name += alphabet[take_u8(in) % 4];
    return name;
}

// Only dots: no file can be written under such a name ("." and ".." are folders).
static bool is_folder_name(const std::string& name)
{
    return !name.empty() && name.find_first_not_of('.') == std::string::npos;
}

static void write_file(const File& f)
{
    std::FILE* file = std::fopen(f.name.c_str(), "wb");
    if (!file || std::fwrite(f.bytes.data(), 1, f.bytes.size(), file) != f.bytes.size() || std::fclose(file) != 0)
        fuzz_fail("cannot write a disk file");
}

static std::vector<unsigned char> plain_copy(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<unsigned char> plain(bytes, bytes + size);
    for (std::size_t i = 0; i < size; ++i)
        plain[i] ^= static_cast<unsigned char>(scramble_key[i % 7]);
    return plain;
}

struct Case {
    std::vector<std::string> entry_names;
    std::vector<ArchiveEntry> directory;             // entries, then the terminator
    std::vector<std::vector<unsigned char>> plain;   // each entry's bytes once descrambled
    unsigned char* data = nullptr;                   // exactly the entries' bytes, so an overrun is caught
    std::vector<File> files;                         // written into the scratch folder, last writer wins
};

static void take_entries(FuzzInput& in, Case& c)
{
    const int count = take_range(in, 0, most_entries);
    std::vector<const std::uint8_t*> starts;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < count; ++i) {
        c.entry_names.push_back(take_name(in));
        const std::uint8_t* bytes;
        sizes.push_back(take_bytes(in, take_u8(in), &bytes));
        starts.push_back(bytes);
    }
    std::size_t total = 0;
    for (std::size_t n : sizes)
        total += n;
    c.data = static_cast<unsigned char*>(std::malloc(total));   // the sanitizer checks even size 0
    std::size_t offset = 0;
    for (int i = 0; i < count; ++i) {
        std::memcpy(c.data + offset, starts[i], sizes[i]);
        offset += sizes[i];
        c.plain.push_back(plain_copy(starts[i], sizes[i]));
        c.directory.push_back(ArchiveEntry{std::int32_t(sizes[i]), c.entry_names[i].c_str(), false});
    }
    c.directory.push_back(ArchiveEntry{0, nullptr, false});
}

static void take_files(FuzzInput& in, Case& c)
{
    for (int n = take_range(in, 0, most_files); n > 0; --n) {
        File f;
        f.name = take_name(in);
        const std::uint8_t* bytes;
        const std::size_t size = take_bytes(in, take_u16(in) % 2048, &bytes);
        f.bytes.assign(bytes, bytes + size);
        if (f.name.empty() || is_folder_name(f.name))
            continue;   // no file can have these names
        write_file(f);
        for (File& old : c.files)
            if (old.name == f.name)
                old.name.clear();   // overwritten on disk: only the newest holds the name
        c.files.push_back(f);
    }
}

static int first_entry(const Case& c, const std::string& name)
{
    for (std::size_t i = 0; i + 1 < c.directory.size(); ++i)
        if (c.entry_names[i] == name)
            return int(i);
    return -1;
}

static const File* file_named(const Case& c, const std::string& name)
{
    for (const File& f : c.files)
        if (!f.name.empty() && f.name == name)
            return &f;
    return nullptr;
}

static std::size_t entry_offset(const Case& c, int index)
{
    std::size_t offset = 0;
    for (int i = 0; i < index; ++i)
        offset += std::size_t(c.directory[std::size_t(i)].size);
    return offset;
}

// The first matching entry's bytes, in place and plain, however often they are fetched.
static void check_entry(const Case& c, int index, const unsigned char* got, std::int32_t size)
{
    const std::vector<unsigned char>& plain = c.plain[std::size_t(index)];
    if (got != c.data + entry_offset(c, index))
        fuzz_fail("an entry's bytes are not where the sizes before it put them");
    if (size != std::int32_t(plain.size()) || !c.directory[std::size_t(index)].plain)
        fuzz_fail("an entry's size or plain flag is wrong");
    if (!plain.empty() && std::memcmp(got, plain.data(), plain.size()) != 0)
        fuzz_fail("an entry's bytes are not descrambled exactly once");
}

// A disk buffer: the file's bytes and one zero after them, released by the caller.
static void check_disk(const File* file, unsigned char* got, std::int32_t size)
{
    if (!file) {
        if (got || size != unchanged_size)
            fuzz_fail("a name neither in the archive nor on disk gave bytes or a size");
        return;
    }
    if (!got || size != std::int32_t(file->bytes.size()))
        fuzz_fail("a disk file's size is wrong");
    if (!file->bytes.empty() && std::memcmp(got, file->bytes.data(), file->bytes.size()) != 0)
        fuzz_fail("a disk file's bytes are wrong");
    if (got[size] != 0)
        fuzz_fail("a disk buffer without its closing zero");
    std::free(got);
}

static void fetch_and_check(Case& c, const std::string& name)
{
    for (int round = 0; round < 2; ++round) {
        std::int32_t size = unchanged_size;
        unsigned char* got = archive_fetch_from(c.directory.data(), c.data, name.c_str(), &size);
        const int index = first_entry(c, name);
        if (index >= 0)
            check_entry(c, index, got, size);
        else
            check_disk(file_named(c, name), got, size);
    }
    // Without out_size: the same bytes, nothing written through a null pointer.
    unsigned char* got = archive_fetch_from(c.directory.data(), c.data, name.c_str(), nullptr);
    if (first_entry(c, name) < 0)
        std::free(got);
}

static void check_read_whole_file(const File& f)
{
    std::int32_t size = unchanged_size;
    check_disk(&f, read_whole_file(f.name.c_str(), &size), size);
}

// The files an input writes go into a private folder, removed when the process exits; a folder that
// cannot be made aborts the run rather than write into the tree.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static ScratchFolder folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    Case c;
    take_entries(in, c);
    take_files(in, c);
    for (int n = 0; n < most_fetches && bytes_left(in) > 0; ++n) {
        fetch_and_check(c, take_name(in));   // a folder's name ("." or "..") must give null too
    }
    for (const File& f : c.files)
        if (!f.name.empty())
            check_read_whole_file(f);
    for (const File& f : c.files)
        if (!f.name.empty())
            std::remove(f.name.c_str());
    std::free(c.data);
    return 0;
}
