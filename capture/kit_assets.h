// kit_assets.h -- --assets: a kit folder checked as copperline-kit checks it, and its archive made
// the one archive_fetch walks, so the capture shows the intro the kit would build.
#pragma once
#include <string>

// 1 when the folder passed and its archive is in use; 0 after its problems (and a closing line) on
// standard error. Warnings are printed unless quiet.
int use_kit_assets(const std::string& folder, bool quiet);
