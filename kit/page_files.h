// page_files.h -- what the intro's static web page is made of: its files, the archive's name and
// the index.html that names it and carries the kit's settings and favicon. Pure, so that
// copperline-kit build --web and the page's own downloads write the same page.
#pragma once
#include "assets/attached.h"
#include "assets/intro_settings.h"
#include "kit/picture.h"
#include <string>
#include <vector>

// The page's files; index.html is the one rewritten to name the archive.
constexpr int web_page_file_count = 25;
extern const char* const web_page_files[web_page_file_count];
constexpr const char* web_archive_name = "intro.archive";

// The built-in page's index.html with the archive named on its html element; one that names it
// already (a kit's page) as it is. Empty for any other file.
std::string with_archive_named(std::string html);

// index.html with a kit's settings: the title in <title> and as a heading over the show (the
// built-in "copperline" and no heading without one), with editor = false no way into the editor,
// and with steer = false no help for the keys that would steer. Applied again it changes nothing.
std::string with_page_settings(std::string html, const IntroSettings& settings);

// The settings the kit checked into the assets (plain); the defaults when they carry none.
IntroSettings assets_settings(const std::vector<AttachedAsset>& assets);

// index.html with the favicon drawn from the logo (kit/favicon.h) inside it, so that a page that is
// one file carries it too; as it is for an empty logo.
std::string with_favicon(std::string html, const Picture& logo);

// The kit's page's index.html as build --web, the editor's "download page" and the one-file page
// write it: the archive named, the settings and the logo of the assets (the archive's, plain)
// applied. Empty when html is not the page make web builds nor a kit's.
std::string kit_page_index(const std::string& html, const std::vector<AttachedAsset>& assets);
