// commands.cpp -- new, check and build: the kit's folder in, its lines out.
#include "kit/commands.h"
#include "assets/archive.h"
#include "assets/attached.h"
#include "kit/check.h"
#include "kit/kit_files.h"
#include "kit/output_file.h"
#include "kit/png_file.h"
#include "kit/safe_files.h"
#include "kit/text.h"
#include "kit/web_page.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A closing line: check's report is its output, so it goes with the problems to standard output;
// build's and new's failures go to standard error.
static int say(const std::string& line, int status, bool report = false)
{
    std::FILE* out = status && !report ? stderr : stdout;
    std::fprintf(out, "%s%s\n", status ? "copperline-kit: " : "", line.c_str());
    return status;
}

// The built-in asset as the file new writes for it, and that file's name.
static std::vector<unsigned char> source_of(const KitFile& f, std::string& name)
{
    std::int32_t size = 0;
    const unsigned char* bytes = archive_fetch(f.archive_name, &size);
    if (!bytes)
        return {};
    name = kit_file_names(f)[0];
    if (f.kind == KitKind::text)
        return utf8_from_text_bytes(bytes, size);
    if (f.kind == KitKind::music)
        return std::vector<unsigned char>(bytes, bytes + size);
    Picture picture;
    return picture_from_loader_bmp(bytes, size, picture).empty() ? png_of(picture) : std::vector<unsigned char>{};
}

static bool folder_is_empty(const KitFolder& folder)
{
    const int fd = dup(folder.fd);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir)
        return false;
    bool empty = true;
    while (dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            empty = false;
    closedir(dir);
    return empty;
}

int kit_new(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return say("cannot make " + path + ": " + std::strerror(errno), 1);
    KitFolder folder;
    std::string fault;
    if (!open_kit_folder(path, folder, fault))
        return say(path + " " + fault + "; name a new folder", 1);
    if (!folder_is_empty(folder)) {
        close_kit_folder(folder);
        return say(path + " already holds files; name a new folder, so that nothing of yours is overwritten", 1);
    }
    const std::string readme = kit_readme();
    bool written = write_new_kit_file(folder, "README.txt", std::vector<unsigned char>(readme.begin(), readme.end()));
    for (const KitFile& f : kit_files) {
        std::string name;
        const std::vector<unsigned char> bytes = source_of(f, name);
        written = written && !bytes.empty() && write_new_kit_file(folder, name, bytes);
    }
    close_kit_folder(folder);
    if (!written)
        return say("cannot write every file into " + path + ": " + std::strerror(errno), 1);
    return say(
        "wrote the intro's sources into " + path + "; edit them, then: copperline-kit build " + path + " -o NAME", 0);
}

// Prints the report's lines; true when it builds.
static bool report_problems(const KitReport& report, bool to_stdout)
{
    for (const KitProblem& p : report.problems)
        std::fprintf(to_stdout ? stdout : stderr, "%s\n", p.line.c_str());
    return report.errors == 0;
}

// "3 problems in mine; nothing built": the line that closes a failed check.
static std::string problems_line(const KitReport& report, const std::string& folder)
{
    return with_commas(std::uint64_t(report.errors)) + " problem" + (report.errors > 1 ? "s" : "") + " in " + folder +
           "; nothing built";
}

int kit_check(const std::string& folder)
{
    const KitReport report = check_kit_folder(folder);
    if (!report_problems(report, true))
        return say(problems_line(report, folder), 1, true);
    return say(folder + " is ready to build (" + with_commas(std::uint64_t(report.warnings)) + " warnings)", 0);
}

constexpr std::uint64_t largest_engine = 128u * 1024 * 1024;

// The engine's own bytes, without any archive a copy of it already carries. Empty fault on success.
static std::string read_engine(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::uint64_t length = 0;
    if (const char* fault = engine_length(path.c_str(), length))
        return fault;
    if (length > largest_engine)
        return "larger than an engine can be";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    const bool read = read_all(fd, length, bytes).empty();
    close(fd);
    return read && bytes.size() == length ? "" : "cut short while it was read";
}

// The check before a build: its problems on standard error; false when it fails.
static bool checked(const std::string& folder, KitReport& report)
{
    report = check_kit_folder(folder);
    if (report_problems(report, false))
        return true;
    say(problems_line(report, folder), 1);
    return false;
}

int kit_build_web(const std::string& folder, const std::string& output)
{
    KitReport report;
    if (!checked(folder, report))
        return 1;
    const std::string page = find_web_page();
    if (page.empty())
        return say("the web page is not built beside this program (../share/copperline/web or ../build-web); "
                   "run make web in the source tree first",
                   1);
    const std::string fault = write_web_page(page, report.assets, output);
    if (!fault.empty())
        return say(fault, 1);
    return say("wrote " + output + "/: your intro's web page; serve the folder as it is", 0);
}

int kit_build(const std::string& folder, const std::string& output)
{
    KitReport report;
    if (!checked(folder, report))
        return 1;
    // The engine is the installed one beside this program, never one found through PATH or the
    // working folder, which someone else could put there.
    const std::string engine = own_directory() + "/copperline";
    std::vector<unsigned char> program;
    std::string fault = read_engine(engine, program);
    if (!fault.empty())
        return say("cannot read the engine " + engine + ": " + fault, 1);
    const std::vector<unsigned char> archive = attached_archive_bytes(report.assets);
    program.insert(program.end(), archive.begin(), archive.end());
    if (!(fault = write_whole_file(output, program, 0777)).empty())
        return say("cannot write " + output + ": " + fault, 1);
    return say("wrote " + output + " (" + with_commas(program.size()) + " bytes): your intro", 0);
}
