// safe_files.h -- reading and writing inside a kit folder that someone else made: every file is
// opened by its fixed name relative to the folder, never through a symbolic link, only when it is
// a regular file with no other name (a hard link), and only up to its limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KitFolder {
    int fd = -1;        // the folder, opened once; every name is resolved against it
    std::string path;   // as given, for messages
};

// True with the folder open; false with fault saying why ("no such folder").
bool open_kit_folder(const std::string& path, KitFolder& folder, std::string& fault);
void close_kit_folder(KitFolder& folder);

// Whether a name is present in the folder at all (a link, a folder or a file).
bool kit_entry_exists(const KitFolder& folder, const std::string& name);

// Reads name whole when it is a regular file of one link and at most limit bytes; else false with fault the rest
// of a message after the name: "is a symbolic link; put the file itself in the folder".
bool read_kit_file(const KitFolder& folder, const std::string& name, std::uint64_t limit,
                   std::vector<unsigned char>& bytes, std::string& fault);

// Reads up to size bytes from fd's position into bytes, through short reads and interruptions; a
// file that ends sooner leaves bytes shorter. False with fault "cannot be read: ...".
bool read_all(int fd, std::uint64_t size, std::vector<unsigned char>& bytes, std::string& fault);

// Writes every byte to fd, through short writes and interruptions; false on an error, or once a
// stop signal is caught (temporaries.h).
bool write_all(int fd, const std::vector<unsigned char>& bytes);

// Writes a new file in the folder (never over one, never through a link); false when it cannot.
bool write_new_kit_file(const KitFolder& folder, const std::string& name, const std::vector<unsigned char>& bytes);
