// archive.cpp -- finds assets in the embedded archive, descrambling each entry once, or on disk.
#include "assets/archive.h"
#include "assets/scramble_key.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What the last read_whole_file refused, for the message that names the file.
static const char* refusal = nullptr;
static char system_reason[128];

const char* disk_refusal() { return refusal; }

static void refuse_with_errno()
{
    std::snprintf(system_reason, sizeof system_reason, "%s", std::strerror(errno));
    refusal = system_reason;
}

// Null when the file may be read whole; else why not.
static const char* refusal_of(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "a directory, not a file";
    // A named pipe would wait for a writer, a device might never end.
    if (S_ISFIFO(info.st_mode))
        return "a named pipe, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "a device, not a regular file";
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    if (info.st_size > largest_disk_asset)
        return "larger than the 64 MiB an asset may be";
    return nullptr;
}

// Reads until end of file or length bytes: a file may deliver less than its size says (sysfs).
static unsigned char* read_contents(int fd, std::int64_t length, std::int32_t* out_size)
{
    auto* buffer = static_cast<unsigned char*>(std::calloc(std::size_t(length) + 1, 1));   // + 1: the zero after
    if (!buffer)
        return nullptr;
    std::int64_t got = 0;
    while (got < length) {
        const ssize_t n = read(fd, buffer + got, std::size_t(length - got));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            refuse_with_errno();
            std::free(buffer);
            return nullptr;
        }
        got += n;
    }
    if (out_size)
        *out_size = std::int32_t(got);
    return buffer;
}

unsigned char* read_whole_file(const char* name, std::int32_t* out_size)
{
    refusal = nullptr;
    struct stat info;
    if (stat(name, &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            refuse_with_errno();
        return nullptr;
    }
    if ((refusal = refusal_of(info)))
        return nullptr;
    // Checked again on what was opened, in case the name changed meanwhile; O_NONBLOCK keeps the
    // open of a FIFO put there from waiting for a writer.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse_with_errno();
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    if (fstat(fd, &info) != 0)
        refuse_with_errno();
    else if (!(refusal = refusal_of(info)))
        buffer = read_contents(fd, info.st_size, out_size);
    close(fd);
    return buffer;
}

unsigned char* archive_fetch_optional(const char* name, std::int32_t* out_size)
{
    unsigned char* bytes = archive_fetch(name, out_size);
    if (!bytes && disk_refusal())
        std::fprintf(stderr, "copperline: cannot load \"%s\": %s; going on without it\n", name, disk_refusal());
    return bytes;
}
