// output_file.h -- a file written whole or not at all: under a temporary name beside it, then
// renamed over it.
#pragma once
#include <string>
#include <vector>

// Empty on success, else why not (the system's reason). mode is the new file's permissions
// before the umask.
std::string write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes, unsigned mode);

// The directory of this very program, from the kernel's name for it; empty when unknown.
std::string own_directory();
