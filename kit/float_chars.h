// float_chars.h -- the two calls on doubles that emscripten's libc++ lacks, std::from_chars and
// std::to_chars, for toml++ in the page's kit module: without them toml++ reads and writes floats
// through string streams, and the locales those bring would nearly double the editor's download.
// Included by settings_reader.cpp alone, before toml++, and only in the page's build.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#define TOML_FLOAT_CHARCONV 1
#define TOML_INT_CHARCONV 1

namespace std {

// As from_chars reads a double in its general form: toml++ hands it only digits, '.', 'e' and a
// sign it has checked, so strtod (the C locale, the only one the page has) reads the same text.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {first + (end - text.c_str()), errc::result_out_of_range};
    value = read;
    return {first + (end - text.c_str()), errc{}};
}

// A double as printf writes it in the form asked for: the shortest general form that reads back
// the same when no precision is given (toml++'s error messages), else with that precision.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format = chars_format::general,
                                int precision = -1)
{
    const char* const forms[] = {"%.*e", "%.*f", "%.*a", "%.*g"};
    const int form = format == chars_format::scientific ? 0
                     : format == chars_format::fixed    ? 1
                     : format == chars_format::hex      ? 2
                                                        : 3;
    const int n = std::snprintf(first, std::size_t(last - first), forms[form], precision < 0 ? 17 : precision, value);
    if (n < 0 || n >= last - first)
        return {last, errc::value_too_large};
    return {first + n, errc{}};
}

}   // namespace std
