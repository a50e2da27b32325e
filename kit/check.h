// check.h -- every rule the engine relies on, applied to a kit folder file by file, and the
// archive's assets made from it when nothing is wrong.
#pragma once
#include "kit/file_checks.h"
#include <string>

// Reads and checks the folder; never writes. report.assets is filled only when errors is 0.
KitReport check_kit_folder(const std::string& folder);
