// web_page.cpp -- the static page with a kit's archive: written into a temporary folder beside the
// output and renamed into place, so a failure leaves nothing behind.
#include "kit/web_page.h"
#include "kit/fault.h"
#include "kit/output_file.h"
#include "kit/page_files.h"
#include "kit/safe_files.h"
#include "kit/temporaries.h"
#include "shell/printable.h"
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Applies to each page file separately, not to their sum; read_kit_file refuses a larger one.
constexpr std::uint64_t largest_page_file = 64u * 1024 * 1024;

std::vector<std::string> web_page_folders()
{
    const std::string self = own_directory();
    const std::string above = self.substr(0, self.find_last_of('/'));   // "" for a program in /
    return {above + "/share/copperline/web", above + "/build-web"};
}

std::string find_web_page()
{
    for (const std::string& dir : web_page_folders()) {
        struct stat info;
        if (stat((dir + "/copperline.wasm").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return dir;
    }
    return "";
}

// Copies the page into the temporary folder into; a write's fault names the file as it will be
// called in folder, the user's name, never the temporary's.
static bool copy_page(const KitFolder& page, const std::vector<AttachedAsset>& assets, const std::string& into,
                      const std::string& folder, std::string& fault)
{
    for (const char* name : web_page_files) {
        std::vector<unsigned char> bytes;
        std::string why;
        if (!read_kit_file(page, name, largest_page_file, bytes, why))
            return failed(fault, printable(page.path) + "/" + name + " " + why);
        if (std::string(name) == "index.html") {
            const std::string html = kit_page_index(std::string(bytes.begin(), bytes.end()), assets);
            if (html.empty())
                return failed(fault, printable(page.path) + "/index.html is not the page make web builds");
            bytes.assign(html.begin(), html.end());
        }
        if (!write_whole_file(into + "/" + name, bytes, 0666, {}, why))
            return failed(fault, "cannot write " + printable(folder) + "/" + name + ": " + why);
    }
    return true;
}

// Removes a page's temporary folder: its files and the temporaries of any write that was under way
// in it when a run was killed. Anything else in it keeps the folder.
static void remove_folder(const std::string& path)
{
    std::vector<std::string> names(std::begin(web_page_files), std::end(web_page_files));
    names.push_back(web_archive_name);
    for (const std::string& name : names) {
        unlink((path + "/" + name).c_str());
        for (const std::string& stale : stale_temporaries(path + "/" + name, TemporaryKind::file))
            unlink(stale.c_str());
    }
    rmdir(path.c_str());
}

static bool fill_page(const std::string& page_dir, const std::vector<AttachedAsset>& assets,
                      const std::string& temporary, const std::string& folder, std::string& fault)
{
    KitFolder page;
    std::string why;
    if (!open_kit_folder(page_dir, page, why))
        return failed(fault, printable(page_dir) + " " + why);
    const bool copied = copy_page(page, assets, temporary, folder, fault);
    close_kit_folder(page);
    if (copied && !write_whole_file(temporary + "/" + web_archive_name, attached_archive_bytes(assets), 0666, {}, why))
        return failed(fault, "cannot write " + printable(folder) + "/" + web_archive_name + ": " + why);
    return copied;
}

std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool write_web_page(const std::string& page_dir, const std::vector<AttachedAsset>& assets, const std::string& given,
                    std::string& fault)
{
    const std::string folder = without_trailing_slashes(given);
    if (std::string why; !may_replace_folder(folder, why))
        return failed(fault, "cannot write " + printable(folder) + "/: " + why);
    for (const std::string& stale : stale_temporaries(folder, TemporaryKind::folder))
        remove_folder(stale);
    const std::string temporary = temporary_name(folder, TemporaryKind::folder);
    if (mkdir(temporary.c_str(), 0777) != 0)
        return failed(fault, "cannot write " + printable(folder) + "/: " + std::strerror(errno));
    bool written = fill_page(page_dir, assets, temporary, folder, fault);
    if (written && stop_signal_caught())
        written = failed(fault, "cannot write " + printable(folder) + "/: " + stop_signal_fault());
    // rename replaces only an empty folder, and never a file or a link: whatever is there now stays.
    if (written && rename(temporary.c_str(), folder.c_str()) != 0)
        written = failed(fault, "cannot write " + printable(folder) + "/: " +
                                    (errno == ENOTEMPTY || errno == EEXIST ? "it holds files; name a new folder"
                                     : errno == ENOTDIR                    ? "it is not a folder; name a new folder"
                                                                           : std::strerror(errno)));
    if (!written)
        remove_folder(temporary);
    return written;
}
