// base64.h -- bytes as base64 text, for files carried inside a page (data: URLs, the one file).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

std::string base64(const unsigned char* bytes, std::size_t size);

// "data:TYPE;base64,...": a file inside a page.
std::string data_url(const std::string& type, const std::vector<unsigned char>& bytes);
