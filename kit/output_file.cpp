// output_file.cpp -- the temporary-then-rename write, and where this program lies.
#include "kit/output_file.h"
#include "kit/fault.h"
#include "kit/safe_files.h"
#include "kit/temporaries.h"
#include "shell/printable.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds the list of files an output must not replace, checks a target path against it, and writes
// a file under a temporary name before renaming it into place. Callers fill the list with
// keep_file and keep_folder_files and hand it to write_whole_file, which runs may_replace_file
// both before writing and just before the rename. Files are matched by device and inode, so a hard
// link or another spelling of the path is still recognised.
void keep_file(std::vector<KeptFile>& kept, const std::string& path, const std::string& what)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        kept.push_back({info.st_dev, info.st_ino, what});
}

void keep_folder_files(std::vector<KeptFile>& kept, const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        struct stat info;
        // Looks at the entry itself, not through a link, so links, subfolders, "." and ".." all
        // fail the regular-file test and stay out of the list.
        if (fstatat(dirfd(dir), e->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            kept.push_back({info.st_dev, info.st_ino, "the kit folder's " + printable(e->d_name)});
    }
    closedir(dir);
}

// A file in folder, for "such as out/intro".
static std::string inside(const std::string& folder)
{
    return folder.back() == '/' ? folder + "intro" : folder + "/intro";
}

bool may_replace_file(const std::string& path, const std::vector<KeptFile>& kept, std::string& fault)
{
    struct stat info;
    // lstat does not follow a link, so the link test below can refuse it. ENOENT also covers a
    // missing parent folder, which then shows up as the fault of open in write_whole_file.
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? true : failed(fault, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return failed(fault, "it is a folder; name the program's file in it, such as " + inside(path));
    if (S_ISLNK(info.st_mode))
        return failed(fault, "it is a symbolic link; name the file itself, or a new one");
    if (!S_ISREG(info.st_mode))
        return failed(fault, "it is not a regular file (a device, a pipe or a socket); name a new file");
    for (const KeptFile& k : kept)
        if (k.device == info.st_dev && k.inode == info.st_ino)
            return failed(fault, "it is " + k.what + ", which must stay as it is; name another file");
    return true;
}

bool may_replace_folder(const std::string& path, std::string& fault)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? true : failed(fault, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return true;
    if (S_ISLNK(info.st_mode))
        return failed(fault, "it is a symbolic link; name a new folder");
    return failed(fault, "it is a file, not a folder; name a new folder for the page");
}

bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes, unsigned mode,
                      const std::vector<KeptFile>& kept, std::string& fault)
{
    if (!may_replace_file(path, kept, fault))
        return false;   // at once, before a byte is written
    for (const std::string& stale : stale_temporaries(path, TemporaryKind::file))
        unlink(stale.c_str());
    const std::string temporary = temporary_name(path, TemporaryKind::file);
    // O_EXCL makes open fail when the name is already taken, even by a link, so the bytes go only
    // into a file created here.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return failed(fault, std::strerror(errno));
    std::string why;
    // A failure that leaves errno at 0 is reported as a full disk.
    if (!write_all(fd, bytes))
        why = std::strerror(errno ? errno : ENOSPC);
    // close can report a write error that came late; an earlier reason is kept over it.
    if (close(fd) != 0 && why.empty())
        why = std::strerror(errno);
    // A caught stop signal replaces any earlier reason. A non-empty why skips the rename and leads
    // to the unlink below.
    if (stop_signal_caught())
        why = stop_signal_fault();   // the file is not to be finished, nor left half written
    // Looked at again just before the rename, which replaces whatever path then is: the file might
    // have been swapped meanwhile. A reader never sees half a file.
    if (why.empty() && may_replace_file(path, kept, why) && rename(temporary.c_str(), path.c_str()) != 0)
        why = std::strerror(errno);
    if (why.empty())
        return true;
    unlink(temporary.c_str());
    return failed(fault, why);
}

std::string own_directory()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    const std::string self(path, std::size_t(n));
    // For example, /opt/kit/tool gives /opt/kit, with no slash at the end.
    return self.substr(0, self.find_last_of('/'));
}
