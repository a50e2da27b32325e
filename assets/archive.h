// archive.h -- the scrambled asset archive built into the executable, with a fall-back to disk.
// Only archive_fetch_from descrambles entries and sets their plain flag.
#pragma once
#include <cstdint>

struct ArchiveEntry {
    std::int32_t size;    // bytes in archive_data
    const char* name;     // file name; null ends the directory
    bool plain;           // already descrambled in this run; the packer emits false
};

// Generated at build time from assets/data/ by tools/pack_archive. The data is writable because
// fetching an entry descrambles it in place; it stays plain for the rest of the run.
extern ArchiveEntry archive_directory[];
extern unsigned char archive_data[];

// An asset's bytes by file name: from the archive (descrambled in place, once) or read whole from
// the working directory. out_size, when not null, receives the size whenever a result is returned.
// Null when neither holds the name; out_size is then left as it was. Embedded bytes must never be
// released and carry no terminator; a disk buffer belongs to the caller.
unsigned char* archive_fetch(const char* name, std::int32_t* out_size);

// The same walk over any directory and data area; archive_fetch uses the built-in ones. The first
// entry whose name matches byte for byte (case-sensitive) wins; its bytes start at the sum of the
// sizes of the entries before it. A second fetch returns the same plain bytes.
unsigned char* archive_fetch_from(ArchiveEntry* directory, unsigned char* data, const char* name,
                                  std::int32_t* out_size);

// Tests only: makes archive_fetch walk another directory and data area from now on (a directory of
// just the terminator sends every name to disk). The built-in archive is used until this is called.
void use_archive(ArchiveEntry* directory, unsigned char* data);

// True when archive_fetch gives this name from the archive rather than from disk.
bool archive_holds(const char* name);

// XORs count bytes in place with the repeating scramble key, from the key's first byte.
// A count of 0 or less changes nothing.
void descramble(unsigned char* bytes, std::int32_t count);

// The disk fall-back: a new buffer of size + 1 bytes, the last one 0; null when the file cannot be
// opened or sized, or the buffer cannot be allocated. out_size gets the bytes actually read.
unsigned char* read_whole_file(const char* name, std::int32_t* out_size);
