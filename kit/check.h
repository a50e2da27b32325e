// check.h -- every rule the engine relies on, applied to a kit folder file by file, and the
// archive's assets made from it when nothing is wrong.
#pragma once
#include "assets/attached.h"
#include <string>
#include <vector>

struct KitProblem {
    std::string line;   // one line, naming the file, the rule and the fix
    bool warning;       // true: the intro still builds
};

struct KitReport {
    std::vector<KitProblem> problems;    // in the order of the kit's table of files
    std::vector<AttachedAsset> assets;   // the eight, in the loader's forms, when errors is 0
    int errors = 0;
    int warnings = 0;
};

// Reads and checks the folder; never writes. report.assets is filled only when errors is 0.
KitReport check_kit_folder(const std::string& folder);
