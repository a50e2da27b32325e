// page_files.h -- what the intro's static web page is made of: its files, the archive's name and
// the index.html that names it. Pure, so that copperline-kit build --web and the page's own
// "download page" write the same page.
#pragma once
#include "assets/intro_settings.h"
#include <string>

// The page's files; index.html is the one rewritten to name the archive.
constexpr int web_page_file_count = 24;
extern const char* const web_page_files[web_page_file_count];
constexpr const char* web_archive_name = "intro.archive";

// The built-in page's index.html with the archive named on its html element; one that names it
// already (a kit's page) as it is. Empty for any other file.
std::string with_archive_named(std::string html);

// A kit's index.html with its settings: the title in <title> and as a heading over the show, and
// the way into the editor hidden when the kit offers none. The built-in page's look without them.
std::string with_page_settings(std::string html, const IntroSettings& settings);
