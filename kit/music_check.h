// music_check.h -- whether libopenmpt plays a kit's module, and what it says while loading it.
#pragma once
#include <string>
#include <vector>

// True when libopenmpt loads the module; its log lines (warnings about the file) in warnings.
bool check_module(const std::vector<unsigned char>& bytes, std::vector<std::string>& warnings, std::string& fault);
