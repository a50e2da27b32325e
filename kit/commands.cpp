// commands.cpp -- new, check and build: the kit's folder in, its lines out.
#include "kit/commands.h"
#include "assets/archive.h"
#include "assets/attached.h"
#include "kit/check.h"
#include "kit/fault.h"
#include "kit/kit_files.h"
#include "kit/one_file.h"
#include "kit/output_file.h"
#include "kit/png_file.h"
#include "kit/safe_files.h"
#include "kit/settings.h"
#include "kit/temporaries.h"
#include "kit/text.h"
#include "kit/web_page.h"
#include "shell/printable.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A closing line that says what was done, on standard output.
static int done(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    return 0;
}

// A closing line that says what failed, naming the program; exit status 1. Check's report is its
// output, so its failure goes with the problems to standard output; build's and new's go to
// standard error.
static int failure(std::FILE* out, const std::string& line)
{
    std::fprintf(out, "copperline-kit: %s\n", line.c_str());
    return 1;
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
    std::string fault;   // a built-in picture is read as new found it; none is refused
    return picture_from_loader_bmp(bytes, size, picture, fault) ? png_of(picture) : std::vector<unsigned char>{};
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
        return failure(stderr, "cannot make " + printable(path) + ": " + std::strerror(errno));
    KitFolder folder;
    std::string fault;
    if (!open_kit_folder(path, folder, fault))
        return failure(stderr, printable(path) + " " + fault + "; name a new folder");
    if (!folder_is_empty(folder)) {
        close_kit_folder(folder);
        return failure(stderr, printable(path) +
                                   " already holds files; name a new folder, so that nothing of yours is overwritten");
    }
    const std::string readme = kit_readme();
    const std::string settings = kit_settings_toml();
    bool written =
        write_new_kit_file(folder, "README.txt", std::vector<unsigned char>(readme.begin(), readme.end())) &&
        write_new_kit_file(folder, settings_file, std::vector<unsigned char>(settings.begin(), settings.end()));
    for (const KitFile& f : kit_files) {
        std::string name;
        const std::vector<unsigned char> bytes = source_of(f, name);
        written = written && !bytes.empty() && write_new_kit_file(folder, name, bytes);
    }
    close_kit_folder(folder);
    if (!written)
        return failure(stderr, "cannot write every file into " + printable(path) + ": " + std::strerror(errno));
    return done("wrote the intro's sources into " + printable(path) + "; edit them, then: copperline-kit build " +
                printable(path) + " -o NAME");
}

// The report's lines, one a line.
static void print_problems(const KitReport& report, std::FILE* out)
{
    for (const KitProblem& p : report.problems)
        std::fprintf(out, "%s\n", p.line.c_str());
}

// "1 warning", "3 problems": a count and its noun.
static std::string count_of(int count, const char* noun)
{
    return with_commas(std::uint64_t(count)) + " " + noun + (count == 1 ? "" : "s");
}

// "3 problems in mine": how a failed check begins its closing line.
static std::string problems_line(const KitReport& report, const std::string& folder)
{
    return count_of(report.errors, "problem") + " in " + printable(folder);
}

int kit_check(const std::string& folder)
{
    const KitReport report = check_kit_folder(folder);
    print_problems(report, stdout);
    if (report.errors)
        return failure(stdout, problems_line(report, folder) + "; mend " + (report.errors == 1 ? "it" : "them") +
                                   ", then check again");
    return done(printable(folder) + " is ready to build (" + count_of(report.warnings, "warning") + ")");
}

constexpr std::uint64_t largest_engine = 128u * 1024 * 1024;

// The engine's own bytes, without any archive a copy of it already carries.
static bool read_engine(const std::string& path, std::vector<unsigned char>& bytes, std::string& fault)
{
    std::uint64_t length = 0;
    if (const char* why = engine_length(path.c_str(), length))
        return failed(fault, why);
    if (length > largest_engine)
        return failed(fault, "larger than an engine can be");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(fault, std::strerror(errno));
    std::string unread;
    const bool read = read_all(fd, length, bytes, unread);
    close(fd);
    if (!read || bytes.size() != length)
        return failed(fault, "cut short while it was read");
    return true;
}

// The check before a build: its problems on standard error; false when it fails.
static bool checked(const std::string& folder, KitReport& report)
{
    report = check_kit_folder(folder);
    print_problems(report, stderr);
    if (report.errors)
        failure(stderr, problems_line(report, folder) + "; nothing built");
    return report.errors == 0;
}

// The closing line when find_web_page finds no page.
// Names, resolved, every folder the page was looked for in.
static int no_web_page()
{
    std::string folders;
    for (const std::string& dir : web_page_folders())
        folders += (folders.empty() ? "" : " nor in ") + printable(dir);
    return failure(stderr, "the web page is neither installed nor built beside this program: none in " + folders +
                               "; run make web in the source tree (then make install), or install the package");
}

int kit_build_web(const std::string& folder, const std::string& output)
{
    KitReport report;
    if (!checked(folder, report))
        return 1;
    const std::string page = find_web_page();
    if (page.empty())
        return no_web_page();
    std::string fault;
    catch_stop_signals();
    if (!write_web_page(page, report.assets, output, fault))
        return failure(stderr, fault);
    return done("wrote " + printable(without_trailing_slashes(output)) +
                "/: your intro's web page; serve the folder as it is");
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
    std::string fault;
    if (!read_engine(engine, program, fault))
        return failure(stderr, "cannot read the engine " + printable(engine) + ": " + fault +
                                   "; put back the copperline that came with copperline-kit");
    const std::vector<unsigned char> archive = attached_archive_bytes(report.assets);
    program.insert(program.end(), archive.begin(), archive.end());
    // Compared by device and inode, so that no other name or hard link gets past.
    std::vector<KeptFile> kept;
    keep_file(kept, engine, "the engine copperline-kit builds on");
    keep_file(kept, "/proc/self/exe", "copperline-kit itself");
    keep_folder_files(kept, folder);
    catch_stop_signals();
    if (!write_whole_file(output, program, 0777, kept, fault))
        return failure(stderr, "cannot write " + printable(output) + ": " + fault);
    return done("wrote " + printable(output) + " (" + with_commas(program.size()) + " bytes): your intro");
}

// The page's files the one file is made of, read from the built page's folder.
static bool read_one_file_sources(const std::string& page_dir, std::vector<PageFile>& page, std::string& fault)
{
    KitFolder folder;
    std::string why;
    if (!open_kit_folder(page_dir, folder, why))
        return failed(fault, printable(page_dir) + " " + why);
    for (const char* name : one_file_sources) {
        page.push_back({name, {}});
        if (!read_kit_file(folder, name, largest_one_file_source, page.back().bytes, why)) {
            close_kit_folder(folder);
            return failed(fault, printable(page_dir) + "/" + name + " " + why);
        }
    }
    close_kit_folder(folder);
    return true;
}

int kit_build_html(const std::string& folder, const std::string& output)
{
    KitReport report;
    if (!checked(folder, report))
        return 1;
    const std::string page_dir = find_web_page();
    if (page_dir.empty())
        return no_web_page();
    std::vector<PageFile> page;
    std::string html, fault;
    if (!read_one_file_sources(page_dir, page, fault) ||
        !make_one_file(page, attached_archive_bytes(report.assets), html, fault))
        return failure(stderr, "cannot make the one file: " + fault);
    std::vector<KeptFile> kept;
    keep_file(kept, "/proc/self/exe", "copperline-kit itself");
    keep_folder_files(kept, folder);
    for (const char* name : one_file_sources)
        keep_file(kept, page_dir + "/" + name, "the page's " + std::string(name));
    catch_stop_signals();
    if (!write_whole_file(output, std::vector<unsigned char>(html.begin(), html.end()), 0666, kept, fault))
        return failure(stderr, "cannot write " + printable(output) + ": " + fault);
    return done("wrote " + printable(output) + " (" + with_commas(html.size()) +
                " bytes): your intro in one HTML file; open it in a browser, or send it as it is");
}
