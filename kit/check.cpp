// check.cpp -- a kit folder checked: which file stands for what, each read within its bound, the
// pictures decoded only after their size passed, and the module.
#include "kit/check.h"
#include "kit/music_check.h"
#include "kit/png_file.h"
#include "kit/safe_files.h"
#include "kit/settings.h"
#include "shell/printable.h"

namespace {

// Checks a kit folder by walking the kit_files table: each entry is matched to one file on disk,
// read within the size limit of its kind, and passed to the check for that kind. Problems and
// finished assets gather in the one KitCheck that all steps share, so a bad file does not stop the
// ones after it from being checked. The assets survive only when the whole folder passes.
struct Checking {
    KitFolder folder;
    KitCheck check;
};

void error(Checking& c, const std::string& line) { kit_error(c.check, line); }

// The one file that stands for f, or empty with the problem reported.
std::string file_for(Checking& c, const KitFile& f)
{
    const std::vector<std::string> names = kit_file_names(f);
    std::vector<std::string> present;
    for (const std::string& n : names)
        if (kit_entry_exists(c.folder, n))
            present.push_back(n);
    if (present.size() == 1)
        return present[0];
    if (present.empty())
        error(c, names[0] + " is missing; the intro needs " + f.what + " (" + names[0] +
                     (names.size() > 1 ? " or another of its forms, see README.txt)" : ")"));
    else
        error(c, present[0] + " and " + present[1] + " both stand for " + f.what + "; keep one");
    return "";
}

void check_picture(Checking& c, const KitFile& f, const std::string& name, const std::vector<unsigned char>& file)
{
    int w = 0, h = 0;
    if (!check_picture_header(c.check, f, name, file, w, h))
        return;   // never decoded: its header or size alone is wrong
    Picture picture;
    if (std::string fault; !decode_picture(file, picture, fault))
        return error(c, name + " " + fault);
    check_picture_pixels(c.check, f, name, file, picture);
}

void check_music(Checking& c, const KitFile& f, const std::string& name, const std::vector<unsigned char>& file)
{
    std::vector<std::string> log;
    if (std::string fault; !check_module(file, log, fault))
        return error(c, name + " " + fault);
    for (const std::string& line : log)
        kit_warning(c.check, name + ": libopenmpt says \"" + line + "\"");
    c.check.report.assets.push_back({f.archive_name, file});
}

void check_file(Checking& c, const KitFile& f)
{
    const std::string name = file_for(c, f);
    if (name.empty())
        return;
    std::vector<unsigned char> bytes;
    if (std::string fault; !read_kit_file(c.folder, name, largest_file_of(f.kind), bytes, fault))
        return error(c, name + " " + fault);
    switch (f.kind) {
    case KitKind::picture: return check_picture(c, f, name, bytes);
    case KitKind::text: return check_text(c.check, f, name, bytes);
    case KitKind::music: return check_music(c, f, name, bytes);
    }
}

// settings.toml, when the folder has one: read within its bound, every key checked. The archive
// carries the settings only when one differs from its default, so that a kit folder without them,
// or with every key at its default, builds the very archive it always did.
void check_settings(Checking& c)
{
    if (!kit_entry_exists(c.folder, settings_file))
        return;
    std::vector<unsigned char> bytes;
    if (std::string fault; !read_kit_file(c.folder, settings_file, largest_settings_file, bytes, fault))
        return error(c, settings_file + (" " + fault));
    IntroSettings settings;
    std::vector<std::string> problems;
    if (!read_kit_settings(std::string(bytes.begin(), bytes.end()), settings, problems)) {
        for (const std::string& line : problems)
            error(c, line);
        return;
    }
    if (!settings_are_defaults(settings))
        c.check.report.assets.push_back({settings_asset, intro_settings_form(settings)});
}

}   // namespace

KitReport check_kit_folder(const std::string& folder)
{
    Checking c;
    std::string fault;
    if (!open_kit_folder(folder, c.folder, fault)) {
        error(c, printable(folder) + " cannot be opened (" + fault + "); name a folder that copperline-kit new made");
        return c.check.report;
    }
    for (const KitFile& f : kit_files)   // the fonts come before the texts that use their cells
        check_file(c, f);
    check_settings(c);
    close_kit_folder(c.folder);
    KitReport& report = c.check.report;
    if (report.errors)
        report.assets.clear();
    sort_by_name(report.assets);
    return report;
}
