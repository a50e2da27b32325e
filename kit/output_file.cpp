// output_file.cpp -- the temporary-then-rename write, and where this program lies.
#include "kit/output_file.h"
#include "kit/fault.h"
#include "kit/safe_files.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static std::string temporary_beside(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 200)
        base.resize(200);   // room for the suffix within a file name's limit
    return dir + "." + base + "." + std::to_string(getpid()) + ".part";
}

bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes, unsigned mode,
                      std::string& fault)
{
    const std::string temporary = temporary_beside(path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return failed(fault, std::strerror(errno));
    std::string why;
    if (!write_all(fd, bytes))
        why = std::strerror(errno ? errno : ENOSPC);
    if (close(fd) != 0 && why.empty())
        why = std::strerror(errno);
    // rename replaces a link at path rather than writing through it, and a reader never sees half a file.
    if (why.empty() && rename(temporary.c_str(), path.c_str()) != 0)
        why = std::strerror(errno);
    if (why.empty())
        return true;
    unlink(temporary.c_str());
    return failed(fault, why);
}

std::string own_directory()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    const std::string self(path, std::size_t(n));
    return self.substr(0, self.find_last_of('/'));
}
