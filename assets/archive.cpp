// archive.cpp -- finds assets in the embedded archive, descrambling each entry once, or on disk.
#include "assets/archive.h"
#include "assets/scramble_key.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// What archive_fetch walks: the built-in archive unless a test has pointed it elsewhere.
static ArchiveEntry* fetch_directory = archive_directory;
static unsigned char* fetch_data = archive_data;

void use_archive(ArchiveEntry* directory, unsigned char* data)
{
    fetch_directory = directory;
    fetch_data = data;
}

unsigned char* archive_fetch(const char* name, std::int32_t* out_size)
{
    return archive_fetch_from(fetch_directory, fetch_data, name, out_size);
}

unsigned char* archive_fetch_from(ArchiveEntry* directory, unsigned char* data, const char* name,
                                  std::int32_t* out_size)
{
    std::size_t offset = 0;
    for (ArchiveEntry* entry = directory; entry->name; ++entry) {
        if (std::strcmp(entry->name, name) != 0) {
            offset += std::size_t(entry->size);
            continue;
        }
        unsigned char* bytes = data + offset;
        // XOR undoes itself, so a second pass would scramble the entry again.
        if (!entry->plain) {
            descramble(bytes, entry->size);
            entry->plain = true;
        }
        if (out_size)
            *out_size = entry->size;
        return bytes;
    }
    return read_whole_file(name, out_size);
}

bool archive_holds(const char* name)
{
    for (const ArchiveEntry* entry = fetch_directory; entry->name; ++entry)
        if (std::strcmp(entry->name, name) == 0)
            return true;
    return false;
}

void descramble(unsigned char* bytes, std::int32_t count)
{
    int k = 0;   // every call starts at the key's first byte, as the packer scrambled each file
    for (std::int32_t i = 0; i < count; ++i) {
        bytes[i] ^= static_cast<unsigned char>(scramble_key[k]);
        if (scramble_key[++k] == '\0')
            k = 0;
    }
}

// The file's length, or -1 when it cannot be told (a pipe) or does not fit a 32-bit size.
static long file_length(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    if (length < 0 || length >= INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

unsigned char* read_whole_file(const char* name, std::int32_t* out_size)
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return nullptr;
    const long length = file_length(file);
    // One spare zero byte, so even an empty file gives a buffer.
    auto* buffer = length < 0 ? nullptr : static_cast<unsigned char*>(std::calloc(std::size_t(length) + 1, 1));
    std::size_t got = 0;
    if (buffer)
        got = std::fread(buffer, 1, std::size_t(length), file);
    std::fclose(file);
    if (buffer && out_size)
        *out_size = std::int32_t(got);   // a file can deliver less than its length says (sysfs)
    return buffer;
}
