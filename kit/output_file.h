// output_file.h -- a file written whole or not at all: under a temporary name beside it, then
// renamed over it, and never over a file the kit must leave as it is.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A file an output must never replace, known by its device and inode whatever name or link it is
// reached by, and what it is, for the message: "the engine copperline-kit builds on".
struct KeptFile {
    dev_t device;
    ino_t inode;
    std::string what;
};

// Adds the file path leads to, when there is one, to kept.
void keep_file(std::vector<KeptFile>& kept, const std::string& path, const std::string& what);

// Adds every entry of folder, each as "the kit folder's NAME".
void keep_folder_files(std::vector<KeptFile>& kept, const std::string& folder);

// Whether path may be replaced by a file: absent, or a regular file that is none of kept. False
// with why not and what to do ("it is a folder; name the program's file in it, such as out/intro").
bool may_replace_file(const std::string& path, const std::vector<KeptFile>& kept, std::string& fault);

// Whether a folder may be renamed onto path: absent or a folder (rename itself refuses one that
// holds files). False with why not and what to do.
bool may_replace_folder(const std::string& path, std::string& fault);

// False with why not (the system's reason, or may_replace_file's). mode is the new file's
// permissions before the umask. path is looked at again just before the rename.
bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes, unsigned mode,
                      const std::vector<KeptFile>& kept, std::string& fault);

// The directory of this very program, from the kernel's name for it; empty when unknown.
std::string own_directory();
