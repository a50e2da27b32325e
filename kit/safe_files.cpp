// safe_files.cpp -- bounded reads and exclusive writes relative to a kit folder's descriptor.
#include "kit/safe_files.h"
#include "kit/fault.h"
#include "kit/kit_files.h"
#include "kit/temporaries.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool open_kit_folder(const std::string& path, KitFolder& folder, std::string& fault)
{
    folder.path = path;
    folder.fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0)
        fault = errno == ENOTDIR ? "is not a folder" : std::strerror(errno);
    return folder.fd >= 0;
}

void close_kit_folder(KitFolder& folder)
{
    if (folder.fd >= 0)
        close(folder.fd);
    // Makes a second call harmless; by then the old number could belong to another open file.
    folder.fd = -1;
}

bool kit_entry_exists(const KitFolder& folder, const std::string& name)
{
    struct stat info;
    // Looks at the name itself and not at a link's target, so a dangling link counts as present.
    // Any lookup error gives false.
    return fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// A regular file of one name within limit bytes, as fstat saw it.
static bool readable_file(const struct stat& info, std::uint64_t limit, std::string& fault)
{
    if (S_ISDIR(info.st_mode))
        return failed(fault, "is a folder; it must be a file");
    if (!S_ISREG(info.st_mode))
        return failed(fault, "is not a regular file (a pipe, a device or a socket); put the file itself in the folder");
    // A second name may lead to any file its maker could read, from outside the folder too.
    if (info.st_nlink > 1)
        return failed(fault, "is a hard link (the file has " + std::to_string(info.st_nlink) +
                                 " names); copy the file itself into the folder");
    if (std::uint64_t(info.st_size) > limit)
        return failed(fault, too_large_fault(std::uint64_t(info.st_size), limit));
    return true;
}

bool read_all(int fd, std::uint64_t size, std::vector<unsigned char>& bytes, std::string& fault)
{
    bytes.resize(std::size_t(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(fault, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);   // a file that shrank meanwhile is what it now holds
    return true;
}

bool read_kit_file(const KitFolder& folder, const std::string& name, std::uint64_t limit,
                   std::vector<unsigned char>& bytes, std::string& fault)
{
    struct stat info;
    if (fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(fault, std::string("cannot be read: ") + std::strerror(errno));
    // A link could lead anywhere outside the folder; the file itself must be here.
    if (S_ISLNK(info.st_mode))
        return failed(fault, "is a symbolic link; put the file itself in the folder");
    if (!readable_file(info, limit, fault))
        return false;
    // O_NOFOLLOW and the second fstat hold the rules if the name changed since the first look;
    // O_NONBLOCK keeps a FIFO put there meanwhile from waiting for a writer.
    const int fd = openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(fault, errno == ELOOP ? "is a symbolic link; put the file itself in the folder"
                                            : std::string("cannot be read: ") + std::strerror(errno));
    const bool read = fstat(fd, &info) != 0 ? failed(fault, std::string("cannot be read: ") + std::strerror(errno))
                                            : readable_file(info, limit, fault) &&
                                                  read_all(fd, std::uint64_t(info.st_size), bytes, fault);
    close(fd);
    return read;
}

bool write_all(int fd, const std::vector<unsigned char>& bytes)
{
    constexpr std::size_t slice = 1 << 20;   // a stop signal ends the write within a slice
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (stop_signal_caught()) {
            errno = EINTR;
            return false;
        }
        const ssize_t n = write(fd, bytes.data() + done, std::min(slice, bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool write_new_kit_file(const KitFolder& folder, const std::string& name, const std::vector<unsigned char>& bytes)
{
    const int fd = openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, bytes);
    return close(fd) == 0 && written;
}
