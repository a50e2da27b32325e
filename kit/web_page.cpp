// web_page.cpp -- the static page with a kit's archive: written into a temporary folder beside the
// output and renamed into place, so a failure leaves nothing behind.
#include "kit/web_page.h"
#include "kit/output_file.h"
#include "kit/page_files.h"
#include "kit/safe_files.h"
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Applies to each page file separately, not to their sum; read_kit_file refuses a larger one.
constexpr std::uint64_t largest_page_file = 64u * 1024 * 1024;

std::string find_web_page()
{
    const std::string self = own_directory();
    // The installed place is tried first. Only copperline.wasm is looked for; another file missing
    // from the page shows up later, as a fault from copy_page.
    for (const std::string& dir : {self + "/../share/copperline/web", self + "/../build-web"}) {
        struct stat info;
        if (stat((dir + "/copperline.wasm").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return dir;
    }
    return "";
}

// Stops at the first fault and leaves the files already copied for write_web_page to remove.
// read_kit_file's faults lack the file name, so the path is put in front here.
static std::string copy_page(const KitFolder& page, const std::string& into)
{
    for (const char* name : web_page_files) {
        std::vector<unsigned char> bytes;
        const std::string fault = read_kit_file(page, name, largest_page_file, bytes);
        if (!fault.empty())
            return page.path + "/" + name + " " + fault;
        if (std::string(name) == "index.html") {
            const std::string html = with_archive_named(std::string(bytes.begin(), bytes.end()));
            // An empty result from with_archive_named is taken to mean that the page is not one it
            // can adapt.
            if (html.empty())
                return page.path + "/index.html is not the page make web builds";
            bytes.assign(html.begin(), html.end());
        }
        const std::string written = write_whole_file(into + "/" + name, bytes, 0666);
        if (!written.empty())
            return "cannot write " + into + "/" + name + ": " + written;
    }
    return "";
}

// Unlinks only the names this code writes and ignores errors, since some may not have been written
// yet. rmdir then fails harmlessly if anything else is inside.
static void remove_folder(const std::string& path)
{
    for (const char* name : web_page_files)
        unlink((path + "/" + name).c_str());
    unlink((path + "/" + web_archive_name).c_str());
    rmdir(path.c_str());
}

std::string write_web_page(const std::string& page_dir, const std::vector<AttachedAsset>& assets,
                           const std::string& folder)
{
    // For folder out and process 1234 this is out.1234.part. Lying beside the output keeps both on
    // one file system, which rename needs.
    const std::string temporary = folder + "." + std::to_string(getpid()) + ".part";
    // Returns before any cleanup: if the name already exists, that folder was not made by this
    // call and must not be removed.
    if (mkdir(temporary.c_str(), 0777) != 0)
        return "cannot make " + temporary + ": " + std::strerror(errno);
    KitFolder page;
    std::string fault;
    if (!open_kit_folder(page_dir, page, fault))
        fault = page_dir + " " + fault;
    else
        fault = copy_page(page, temporary);
    close_kit_folder(page);
    if (fault.empty())
        fault = write_whole_file(temporary + "/" + web_archive_name, attached_archive_bytes(assets), 0666);
    // rename replaces only an empty folder: one that holds anything stays as it was.
    if (fault.empty() && rename(temporary.c_str(), folder.c_str()) != 0)
        fault = "cannot write " + folder + ": " + std::strerror(errno) +
                (errno == ENOTEMPTY || errno == EEXIST ? " (it holds files; name a new folder)" : "");
    // After a successful rename the temporary name is gone, so cleanup is for faults alone.
    if (!fault.empty())
        remove_folder(temporary);
    return fault;
}
