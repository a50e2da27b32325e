// attached.cpp -- writes and reads the archive a kit attaches after an engine's executable.
#include "assets/attached.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds an archive as a payload followed by a fixed-size trailer, and reads it back from the end
// of a file or from memory. A reader starts at the trailer, which gives the payload's length and
// checksum, compares the checksum, and only then parses the directory. Faults travel up as
// phrases, with null for success. The parsed record owns the names and data that its directory
// refers to, so once it has been handed to use_archive it has to stay in place.
std::uint64_t attached_checksum(const unsigned char* bytes, std::size_t count)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

static void put_le(std::vector<unsigned char>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Undoes put_le from the last byte down, so 2c 01 gives 1, then 1 * 256 + 44 = 300, whatever the
// machine's own byte order.
static std::uint64_t get_le(const unsigned char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// No offsets are stored: a reader sums the sizes, so both loops must take the assets in the same
// order. One 3-byte asset named a.txt gives 4 + 6 + 5 + 3 = 18 payload bytes, 42 with the trailer.
std::vector<unsigned char> attached_archive_bytes(const std::vector<AttachedAsset>& assets)
{
    std::vector<unsigned char> out;
    put_le(out, assets.size(), 4);
    for (const AttachedAsset& a : assets) {
        put_le(out, a.bytes.size(), 4);
        put_le(out, a.name.size(), 2);
        out.insert(out.end(), a.name.begin(), a.name.end());
    }
    for (const AttachedAsset& a : assets) {
        std::vector<unsigned char> scrambled = a.bytes;
        descramble(scrambled.data(), std::int32_t(scrambled.size()));   // XOR: the same operation scrambles
        out.insert(out.end(), scrambled.begin(), scrambled.end());
    }
    // Both are taken before the trailer is appended; afterwards they would cover the trailer's own
    // bytes.
    const std::uint64_t payload = out.size();
    const std::uint64_t checksum = attached_checksum(out.data(), out.size());
    put_le(out, payload, 8);
    put_le(out, checksum, 8);
    out.insert(out.end(), attached_magic, attached_magic + sizeof attached_magic);
    return out;
}

// Reads the directory from the payload's head; null on success with at pointing past it.
static const char* parse_directory(const std::vector<unsigned char>& p, AttachedArchive& archive, std::size_t& at,
                                   std::uint64_t& total)
{
    if (p.size() < 4)
        return "the directory is cut short";
    const std::uint64_t count = get_le(p.data(), 4);
    if (count > most_attached_entries)
        return "the directory holds more entries than an intro has";
    at = 4;
    total = 0;
    std::vector<std::int32_t> sizes;
    for (std::uint64_t i = 0; i < count; ++i) {
        // at never passes p.size(), since each step forward is checked first, so this subtraction
        // cannot wrap.
        if (p.size() - at < 6)
            return "the directory is cut short";
        const std::uint64_t size = get_le(&p[at], 4);
        const std::size_t length = std::size_t(get_le(&p[at + 4], 2));
        at += 6;
        if (size > std::uint64_t(INT32_MAX))
            return "an entry is larger than an asset may be";
        if (length == 0 || length > longest_entry_name || p.size() - at < length)
            return "an entry's name is empty, too long or cut short";
        std::string name(reinterpret_cast<const char*>(&p[at]), length);
        if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos)
            return "an entry's name holds a NUL or a slash";
        at += length;
        total += size;
        archive.names.push_back(name);
        sizes.push_back(std::int32_t(size));
    }
    archive.directory.clear();
    for (std::size_t i = 0; i < sizes.size(); ++i)   // after every name is in place: no pointer moves
        archive.directory.push_back({sizes[i], archive.names[i].c_str(), false});
    // The null name stops the walk in archive_fetch_from; without it the walk would run off the
    // end.
    archive.directory.push_back({0, nullptr, false});
    return nullptr;
}

// Empties archive first and again on a fault, so a caller is never left with half a directory.
const char* parse_attached_payload(std::vector<unsigned char> payload, AttachedArchive& archive)
{
    archive = AttachedArchive{};
    std::size_t at = 0;
    std::uint64_t total = 0;
    if (const char* fault = parse_directory(payload, archive, at, total)) {
        archive = AttachedArchive{};
        return fault;
    }
    // Entries are found by summing sizes, so an exact match keeps each one inside the data. In the
    // 18-byte example at is 15, which leaves the 3 bytes that total asks for.
    if (payload.size() - at != total) {
        archive = AttachedArchive{};
        return "the entries' sizes do not add up to the data";
    }
    archive.data = std::move(payload);
    archive.data_offset = at;
    return nullptr;
}

// Reads count bytes at offset; 0 when the file gives fewer.
static int read_at(int fd, std::uint64_t offset, unsigned char* into, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        // pread may give less than asked, so the loop goes on from got; 0 means the file ended
        // early.
        const ssize_t n = pread(fd, into + got, count - got, off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        got += std::size_t(n);
    }
    return 1;
}

// file_size is set for any regular file, even with found false, because engine_length needs it
// then; the other two count only when found is true.
struct Trailer {
    bool found = false;
    std::uint64_t payload_length = 0;
    std::uint64_t checksum = 0;
    std::uint64_t file_size = 0;
};

// Null with the trailer filled (found false when the file does not end in the magic), else the fault.
static const char* read_trailer(int fd, Trailer& trailer)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return "it is not a regular file";
    trailer.file_size = std::uint64_t(info.st_size);
    if (trailer.file_size < attached_trailer_bytes)
        return nullptr;
    unsigned char tail[attached_trailer_bytes];
    if (!read_at(fd, trailer.file_size - attached_trailer_bytes, tail, sizeof tail))
        return "its last bytes cannot be read";
    if (std::memcmp(tail + 16, attached_magic, sizeof attached_magic) != 0)
        return nullptr;
    // Set before the length checks, so that a bad length counts as damage and not as nothing
    // attached.
    trailer.found = true;
    trailer.payload_length = get_le(tail, 8);
    trailer.checksum = get_le(tail + 8, 8);
    if (trailer.payload_length > largest_attached_archive)
        return "the trailer's length is larger than the 256 MiB an archive may be";
    if (trailer.payload_length > trailer.file_size - attached_trailer_bytes)
        return "the trailer's length runs past the file's start";
    return nullptr;
}

static const char* read_payload(int fd, const Trailer& trailer, AttachedArchive& archive)
{
    std::vector<unsigned char> payload(std::size_t(trailer.payload_length));
    // A 1,000,042-byte file with an 18-byte payload has it at 1,000,042 - 24 - 18 = 1,000,000.
    const std::uint64_t start = trailer.file_size - attached_trailer_bytes - trailer.payload_length;
    if (!read_at(fd, start, payload.data(), payload.size()))
        return "the archive cannot be read";
    if (attached_checksum(payload.data(), payload.size()) != trailer.checksum)
        return "the checksum does not match: the file was cut or altered";
    return parse_attached_payload(std::move(payload), archive);
}

// O_NONBLOCK keeps the open of a FIFO from waiting; read_trailer then refuses it as not a regular
// file. On success the caller must close fd.
static const char* open_fault(const char* path, int& fd)
{
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return fd < 0 ? std::strerror(errno) : nullptr;
}

// A fault with found still false means the file failed before its magic was seen. archive is
// written only once the checksum has matched.
const char* read_attached_archive(const char* path, AttachedArchive& archive, bool& found)
{
    found = false;
    int fd;
    if (const char* fault = open_fault(path, fd))
        return fault;
    Trailer trailer;
    const char* fault = read_trailer(fd, trailer);
    found = trailer.found;
    if (!fault && found)
        fault = read_payload(fd, trailer, archive);
    close(fd);
    return fault;
}

const char* parse_attached_file(std::vector<unsigned char> file, AttachedArchive& archive)
{
    archive = AttachedArchive{};
    if (file.size() < attached_trailer_bytes ||
        std::memcmp(&file[file.size() - sizeof attached_magic], attached_magic, sizeof attached_magic) != 0)
        return "it does not end in the archive's trailer";
    const unsigned char* tail = &file[file.size() - attached_trailer_bytes];
    const std::uint64_t length = get_le(tail, 8), checksum = get_le(tail + 8, 8);
    // Unlike in an executable, nothing may stand before the payload here, so the length must match
    // exactly.
    if (length != file.size() - attached_trailer_bytes)
        return "the trailer's length is not the file's";
    file.resize(file.size() - attached_trailer_bytes);
    if (attached_checksum(file.data(), file.size()) != checksum)
        return "the checksum does not match: the file was cut or altered";
    return parse_attached_payload(std::move(file), archive);
}

// length is meaningful only when null is returned. For a 1,000,042-byte file with an 18-byte
// payload it is 1,000,042 - (18 + 24) = 1,000,000; with nothing attached it is the whole size.
const char* engine_length(const char* path, std::uint64_t& length)
{
    int fd;
    if (const char* fault = open_fault(path, fd))
        return fault;
    Trailer trailer;
    const char* fault = read_trailer(fd, trailer);
    // The check the engine makes at its start: a trailer whose length is wrong would cut the engine
    // at the wrong place, and the program built on it would crash.
    AttachedArchive archive;
    if (!fault && trailer.found)
        fault = read_payload(fd, trailer, archive);
    close(fd);
    length = trailer.file_size - (trailer.found ? trailer.payload_length + attached_trailer_bytes : 0);
    return fault;
}

// The reference is not const because later fetches descramble the record's data and set its plain
// flags.
void use_attached_archive(AttachedArchive& archive)
{
    use_archive(archive.directory.data(), archive.data.data() + archive.data_offset);
}

int attach_archive_from_file(const char* path, std::string& reason)
{
    static AttachedArchive attached;   // the intro's assets for the rest of the run
    bool found = false;
    const char* fault = read_attached_archive(path, attached, found);
    // A file that cannot be read (execute-only) or ends without the magic carries nothing: the
    // built-in intro runs, as it always has.
    if (!found)
        return 1;
    if (fault) {
        reason = std::string("the archive attached to the program is damaged: ") + fault;
        return 0;
    }
    use_attached_archive(attached);
    return 1;
}
