// archive.h -- the scrambled asset archive built into the executable, with a fall-back to disk.
#pragma once
#include <cstdint>

struct ArchiveEntry {
    std::int32_t size;    // bytes in archive_data
    const char* name;     // file name; null ends the directory
    bool plain;           // already descrambled in this run
};

// Generated at build time from assets/data/ by tools/pack_archive.
extern ArchiveEntry archive_directory[];
extern unsigned char archive_data[];

// An asset's bytes by file name: from the archive (descrambled in place, once) or read whole from
// the working directory. out_size, when not null, receives the size whenever a result is returned.
// Null when neither holds the name.
unsigned char* archive_fetch(const char* name, std::int32_t* out_size);

// The same walk over any directory and data area; archive_fetch uses the built-in ones.
unsigned char* archive_fetch_from(ArchiveEntry* directory, unsigned char* data, const char* name,
                                  std::int32_t* out_size);

// XORs count bytes in place with the repeating scramble key, from the key's first byte.
void descramble(unsigned char* bytes, std::int32_t count);

// The disk fall-back: a new buffer of size + 1 bytes, the last one 0; null when the file cannot be
// opened or sized, or the buffer cannot be allocated. out_size gets the bytes actually read.
unsigned char* read_whole_file(const char* name, std::int32_t* out_size);
