// one_file.h -- the intro as one HTML file that plays from file:// with no server: the page make
// web builds with its engine, player, style, favicon and the intro's archive carried inside it.
// Pure, so that copperline-kit build --html and the editor's "download one file" make the same file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The built page's files the one file is made of, by their names in the page's folder.
constexpr int one_file_source_count = 9;
extern const char* const one_file_sources[one_file_source_count];
constexpr std::uint64_t largest_one_file_source = 64u * 1024 * 1024;

// One of them, read whole.
struct PageFile {
    std::string name;
    std::vector<unsigned char> bytes;
};

// The one file of page (every one of one_file_sources) and archive (as --web writes it beside the
// page; empty: the built-in intro's). Its settings name the page and its cover as on a kit's page;
// the editor is not carried, so the way into it is hidden. False with why not when a file is
// missing, the archive is damaged, or a file is not as make web builds it.
bool make_one_file(const std::vector<PageFile>& page, const std::vector<unsigned char>& archive, std::string& html,
                   std::string& fault);
