// archive.h -- the scrambled asset archive built into the executable, with a fall-back to disk.
// Only archive_fetch_from descrambles entries, and it sets an entry's plain flag when it does; who
// makes a directory sets the flag at the start (false over scrambled bytes, true over plain ones).
#pragma once
#include <cstdint>

struct ArchiveEntry {
    std::int32_t size;   // bytes in archive_data
    const char* name;    // file name; null ends the directory
    bool plain;          // the bytes are descrambled: the packer and the attached archive's reader
                         // start at false, the web page's archives of plain bytes at true
};

// Generated at build time from assets/data/ by tools/pack_archive. The data is writable because
// fetching an entry descrambles it in place; it stays plain for the rest of the run.
extern ArchiveEntry archive_directory[];
extern unsigned char archive_data[];

// An asset's bytes by file name: from the archive (descrambled in place, once) or read whole from
// the working directory. out_size, when not null, receives the size whenever a result is returned.
// Null when neither holds the name, or the disk refuses it; out_size is then left as it was.
// Embedded bytes must never be released and carry no terminator; a disk buffer belongs to the caller
// (archive_holds tells which one a name gives).
unsigned char* archive_fetch(const char* name, std::int32_t* out_size);

// The same walk over any directory and data area; archive_fetch uses the built-in ones. The first
// entry whose name matches byte for byte (case-sensitive) wins; its bytes start at the sum of the
// sizes of the entries before it. A second fetch returns the same plain bytes.
unsigned char* archive_fetch_from(ArchiveEntry* directory, unsigned char* data, const char* name,
                                  std::int32_t* out_size);

// Makes archive_fetch walk another directory and data area from now on (a directory of just the
// terminator sends every name to disk). The built-in archive is used until this is called. Only
// what chooses the intro's assets calls it, before a start_intro: use_attached_archive (an archive
// attached to the program, or the capture's --assets), the web page's archives (web/page_assets.cpp)
// and the tests. A show's texts point into the data, so it must outlive the show.
void use_archive(ArchiveEntry* directory, unsigned char* data);

// True when archive_fetch gives this name from the archive rather than from disk.
bool archive_holds(const char* name);

// XORs count bytes in place with the repeating scramble key, from the key's first byte.
// A count of 0 or less changes nothing.
void descramble(unsigned char* bytes, std::int32_t count);

// The largest file the disk fall-back reads: far above any asset, far below what a start-up should
// spend on one.
constexpr std::int64_t largest_disk_asset = 64 * 1024 * 1024;

// The disk fall-back: a new buffer of size + 1 bytes, the last one 0, that the caller frees;
// out_size gets the bytes actually read. Only a regular file is read, and nothing is opened in a
// way that could wait (a FIFO, a device). Null when there is no such file, when the name is refused
// (see disk_refusal) or the buffer cannot be allocated; out_size is then left as it was.
unsigned char* read_whole_file(const char* name, std::int32_t* out_size);

// Why the last read_whole_file gave null although the name is there, as a phrase for a message: "a
// directory, not a file", "a named pipe, not a regular file", "a device, not a regular file", "not a
// regular file" (a socket), "larger than the 64 MiB an asset may be", or the system's reason it
// cannot be opened or read. Null after a read that gave bytes or found no file at all.
const char* disk_refusal();

// archive_fetch for an asset the intro can do without (a text, the music): a file of that name that
// is there but refused is reported in one line on standard error, naming it; the caller goes on as
// when the file is absent, which stays silent.
unsigned char* archive_fetch_optional(const char* name, std::int32_t* out_size);
