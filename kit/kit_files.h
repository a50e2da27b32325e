// kit_files.h -- the files a kit folder holds, what each becomes in the intro's archive and its
// limits; the one table that check, new, the README and the man page go by.
#pragma once
#include <cstdint>
#include <string>

enum class KitKind { picture, text, music };

// A picture's size rules, in pixels; what each bound stands for is in its message (check.cpp).
struct PictureLimits {
    int min_width, max_width;
    int min_height, max_height;
    bool keyed;   // magenta is transparent in the intro, so an opaque magenta pixel is a warning
};

struct KitFile {
    const char* stem;   // the name without its extension: "logo" is logo.png or logo.bmp
    KitKind kind;
    const char* archive_name;   // the asset the engine fetches
    const char* what;           // for messages and the README: "the bouncing logo"
    PictureLimits limits;       // pictures only
    const char* rules;          // the README's paragraph
};

constexpr int kit_file_count = 8;
extern const KitFile kit_files[kit_file_count];

// The extensions each kind is read from, in the order new writes and messages list them.
extern const char* const picture_extensions[2];   // "png", "bmp"
extern const char* const music_extensions[5];     // "xm", "mod", "s3m", "it", "mptm"

// The largest file of each kind read at all: far above a real intro's, far below what would hurt.
constexpr std::uint64_t largest_picture_file = 16u * 1024 * 1024;
constexpr std::uint64_t largest_text_file = 1024 * 1024;
constexpr std::uint64_t largest_music_file = 32u * 1024 * 1024;
std::uint64_t largest_file_of(KitKind kind);

// What a file past its bound is: "is 20,000,000 bytes; it may be at most 16,777,216 (16 MiB)".
std::string too_large_fault(std::uint64_t size, std::uint64_t limit);

// The folder's README.txt: what each file is and its rules.
std::string kit_readme();

// 1,700: a count with thousands separators, as every message writes them.
std::string with_commas(std::uint64_t value);
