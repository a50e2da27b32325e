// fault.h -- how a kit function that can fail says why: it returns false (0) with the reason in its
// last parameter, std::string& fault, the rest of a line after the file's name; true leaves fault
// as it was.
#pragma once
#include <string>

inline bool failed(std::string& fault, std::string why)
{
    fault = std::move(why);
    return false;
}
