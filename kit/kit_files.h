// kit_files.h -- the files a kit folder holds, what each becomes in the intro's archive and its
// limits; the one table that check, new, the README, the man page and the page's editor go by.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Each file of the kit, by its place in kit_files.
enum class KitFileId { logo, big_font, mini_font, bar, copper, big_text, bar_text, music };
constexpr int kit_file_count = 8;

enum class KitKind { picture, text, music };

// A picture's size rules, in pixels; what each bound stands for is in its message (file_checks.cpp).
struct PictureLimits {
    int min_width, max_width;
    int min_height, max_height;
    bool keyed;   // magenta is transparent in the intro, so an opaque magenta pixel is a warning
};

// A font's cells as the engine cuts them: the count it draws and each cell's size.
struct FontCells {
    int cells, width, height;
};

struct KitFile {
    KitFileId id;
    const char* stem;   // the name without its extension: "logo" is logo.png or logo.bmp
    KitKind kind;
    const char* archive_name;   // the asset the engine fetches
    const char* what;           // for messages, the README and the page's labels: "the bouncing logo"
    PictureLimits limits;       // pictures only
    FontCells font;             // fonts only; cells 0 for every other file
    KitFileId text_font;        // texts only: the font that draws them
    bool big_area;              // texts only: the page gives it the taller text area
    const char* fix;            // music only: what to do when the player cannot play the file
    std::string rules;          // the README's paragraph
};

extern const KitFile kit_files[kit_file_count];
const KitFile& kit_file(KitFileId id);

// The extensions a kind is read from, in the order new writes and messages list them: png, bmp;
// xm, mod, s3m, it, mptm; txt.
const std::vector<std::string>& kit_extensions(KitKind kind);

// The names the file may have in the folder, the one new writes first: "logo.png", "logo.bmp".
std::vector<std::string> kit_file_names(const KitFile& f);

// The largest file of each kind read at all: far above a real intro's, far below what would hurt.
constexpr std::uint64_t largest_picture_file = 16u * 1024 * 1024;
constexpr std::uint64_t largest_text_file = 1024 * 1024;
constexpr std::uint64_t largest_music_file = 32u * 1024 * 1024;
std::uint64_t largest_file_of(KitKind kind);

// The intro's settings (kit/settings.h): optional, every key with its default when it is missing.
constexpr char settings_file[] = "settings.toml";
constexpr std::uint64_t largest_settings_file = 64 * 1024;

// What a file past its bound is: "is 20,000,000 bytes; it may be at most 16,777,216 (16 MiB)"; a
// bound below a mebibyte in KiB.
std::string too_large_fault(std::uint64_t size, std::uint64_t limit);

// The folder's README.txt: what each file is and its rules.
std::string kit_readme();

// 1,700: a count with thousands separators, as every message writes them.
std::string with_commas(std::uint64_t value);
