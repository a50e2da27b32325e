// output_file.h -- a file written whole or not at all: under a temporary name beside it, then
// renamed over it.
#pragma once
#include <string>
#include <vector>

// False with why not (the system's reason). mode is the new file's permissions before the umask.
bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes, unsigned mode,
                      std::string& fault);

// The directory of this very program, from the kernel's name for it; empty when unknown.
std::string own_directory();
