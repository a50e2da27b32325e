// web_page.h -- build --web: the page make web builds, copied with the kit's archive beside it.
#pragma once
#include "assets/attached.h"
#include <string>
#include <vector>

// The folders the built page may lie in for this program, resolved through /proc/self/exe, in the
// order they are tried: installed in ../share/copperline/web beside its folder, or built by make
// web in ../build-web beside a build folder of the source tree.
std::vector<std::string> web_page_folders();

// The first of them that holds the page; empty when none does.
std::string find_web_page();

// "page/" names the folder page: its temporary goes beside it, not into it, and messages name it once.
std::string without_trailing_slashes(std::string path);

// Writes folder (new, or empty) whole: the page's files and the archive; false with why not.
bool write_web_page(const std::string& page, const std::vector<AttachedAsset>& assets, const std::string& folder,
                    std::string& fault);
