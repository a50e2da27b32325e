// settings_reader.cpp -- settings.toml read through toml++ (header-only, without exceptions, so
// that the page's kit module can compile it alike) and checked key by key.
#include "kit/kit_files.h"
#include "kit/settings.h"
#ifdef __EMSCRIPTEN__
#include "kit/float_chars.h"
#endif
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0   // nothing here writes TOML: the writer is setting_table.cpp
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <toml++/toml.h>
#include <vector>

namespace {

// toml++ 3.3.0 asks whether a character other than ASCII is whitespace wherever a token may start,
// inside keys and after a multi-line string's line-ending backslash, and for most such characters
// that question reaches an unreachable branch (undefined behaviour). TOML allows them only in
// strings and comments anyway, so this scan lets them through only in a comment or in a one-line
// string that is a value, and names the line of the first one elsewhere.
struct Scan {
    bool in_value = false;     // after '=', until the line ends outside brackets, or a key may follow
    int depth = 0;             // [ and { inside a value
    bool token_start = true;   // a quote here opens a string: at a line's start or after = [ , {
    bool bare_value = false;   // in a number, date or boolean, which runs on to its terminator
};

bool ends_bare_value(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ']' || c == '}' || c == ',';
}

void scan_separator(Scan& s, char c)
{
    if (s.bare_value && !ends_bare_value(c))
        return;   // toml++ reads it as part of the value, whatever it is
    s.bare_value = false;
    if (c == ' ' || c == '\t')
        return;
    const bool opens = c == '\n' || c == '=' || c == '[' || c == ',' || c == '{';
    s.bare_value = s.in_value && !opens && c != ']' && c != '}' && c != '\r';
    s.token_start = opens;
    if (c == '=')
        s.in_value = true;
    else if (c == '[' || c == '{')
        s.depth += s.in_value ? 1 : 0;
    else if (c == ']' || c == '}')
        s.depth -= s.depth > 0 ? 1 : 0;
    if (c == '{' || (c == ',' && s.depth > 0))   // a key may follow: an inline table's
        s.in_value = false;
    if (c == '\n' && s.depth == 0)
        s.in_value = false;
}

// Where a string that opens at text[at] ends (just after its closing quote, or at the line's end
// when it is not closed); multi-line tells whether it opened with three quotes.
std::size_t string_end(const std::string& text, std::size_t at, bool& multi_line)
{
    const char quote = text[at];
    multi_line = text.compare(at, 3, std::string(3, quote)) == 0;
    if (multi_line) {
        const std::size_t close = text.find(std::string(3, quote), at + 3);
        return close == std::string::npos ? text.size() : close + 3;
    }
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\' && quote == '"')
            ++i;
        else if (text[i] == quote)
            return i + 1;
        else if (text[i] == '\n')
            return i;
    }
    return text.size();
}

bool has_wide(const std::string& text, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return true;
    return false;
}

// 0 when every character other than ASCII lies in a comment or a one-line string value; else the
// line of the first that does not.
std::size_t wide_outside_values(const std::string& text)
{
    Scan scan;
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        std::size_t end = at + 1;
        if (c == '#') {
            end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end;
        } else if ((c == '"' || c == '\'') && scan.token_start && !scan.bare_value) {
            bool multi_line = false;
            end = string_end(text, at, multi_line);
            if ((multi_line || !scan.in_value) && has_wide(text, at, end))
                return line;
            scan.token_start = false;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return line;
        } else {
            scan_separator(scan, c);
        }
        for (std::size_t i = at; i < end; ++i)
            line += text[i] == '\n' ? 1 : 0;
        at = end;
    }
    return 0;
}

// 0 when the text holds no control character but tab and line ends (TOML allows no other, even in
// a comment); else the line of the first. toml++ 3.3.0 reads past some of them (NUL, ESC, DEL) into
// the same unreachable branch as above.
std::size_t control_character_line(const std::string& text)
{
    std::size_t line = 1;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            return line;
        line += c == '\n' ? 1 : 0;
    }
    return 0;
}

// The text as toml++ reads it: each character other than ASCII as '@', which TOML has in no token
// outside strings and comments. toml++ then never meets such a character where it would ask
// whether it is whitespace, and the copy parses exactly when each of them lies in a string or a
// comment: toml++'s own reading decides, not a model of it. at maps each of the copy's bytes to
// the text's; wide tells which of them stand in for a character other than ASCII.
struct StandIn {
    std::string ascii;
    std::vector<std::size_t> at;
    std::vector<bool> wide;
};

StandIn stand_in(const std::string& text)
{
    StandIn s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if ((u & 0xc0) == 0x80)
            continue;   // a sequence's continuation: its lead stands in for it
        s.ascii += u < 0x80 ? text[i] : '@';
        s.at.push_back(i);
        s.wide.push_back(u >= 0x80);
    }
    s.at.push_back(text.size());
    return s;
}

// The copy's byte at toml++'s position (line and column from 1, the copy being ASCII alone).
std::size_t offset_of(const std::string& ascii, const toml::source_position& p)
{
    std::size_t at = 0;
    for (toml::source_index line = 1; line < p.line; ++line) {
        const std::size_t end = ascii.find('\n', at);
        if (end == std::string::npos)
            return ascii.size();
        at = end + 1;
    }
    return std::min(ascii.size(), at + (p.column > 0 ? p.column - 1 : 0));
}

std::string wide_outside_line(std::size_t line)
{
    return std::string(settings_file) + " line " + std::to_string(line) +
           ": a character other than ASCII outside a comment or a quoted value; "
           "keep such text inside the title's quotes";
}

struct Reading {
    IntroSettings settings;
    std::vector<std::string>& problems;
    const std::string& text;   // as written, for the title's own characters
    const StandIn& copy;       // as toml++ read it
};

void problem(Reading& r, const KitSetting& s, const std::string& what)
{
    r.problems.push_back(std::string(settings_file) + ": " + s.key + " " + what + "; it may be " +
                         kit_setting_range(s));
}

// A whole number as a message names it: its digits, or past what an integer holds (2e33, inf) as
// the shortest form of the double.
std::string whole_text(double number)
{
    if (std::fabs(number) < 9e18)
        return std::to_string(std::int64_t(number));
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

void read_whole(Reading& r, const KitSetting& s, const toml::node& value)
{
    double number = 0;
    if (const auto* i = value.as_integer())
        number = double(i->get());
    else if (const auto* f = value.as_floating_point())
        number = f->get();
    else
        return problem(r, s, "is not a number");
    if (number != std::floor(number))
        return problem(r, s, "is not a whole number");
    if (number < s.field->low || number > s.field->high)
        return problem(r, s, "is " + whole_text(number) + ", out of range");
    r.settings.*s.field->field = std::int32_t(number);
}

// The title with its own characters: toml++ read '@' for each other than ASCII, so the string's
// token is read again from the text as written, alone, where toml++ asks nothing of its characters
// (a multi-line basic string's line-ending backslash would: one with such characters is refused).
bool title_as_written(Reading& r, const toml::node& value, std::string& title)
{
    const std::size_t line = value.source().begin.line;
    const std::size_t from = r.copy.at[offset_of(r.copy.ascii, value.source().begin)];
    const bool quoted = r.text[from] == '"' || r.text[from] == '\'';
    bool multi_line = false;
    const std::size_t end = quoted ? string_end(r.text, from, multi_line) : from;   // else nothing to parse
    if (multi_line && r.text[from] == '"' && has_wide(r.text, from, end)) {
        r.problems.push_back(wide_outside_line(line));
        return false;
    }
    toml::parse_result alone = toml::parse("title = " + r.text.substr(from, end - from));
    if (!alone || !alone.table()["title"].is_string()) {
        r.problems.push_back(std::string(settings_file) + " line " + std::to_string(line) +
                             ": the title is not one string; it is not TOML (see README.txt)");
        return false;
    }
    title = **alone.table()["title"].as_string();
    return true;
}

void read_value(Reading& r, const KitSetting& s, const toml::node& value)
{
    switch (s.type) {
    case KitSettingType::whole: return read_whole(r, s, value);
    case KitSettingType::boolean:
        if (const auto* b = value.as_boolean())
            r.settings.*s.field->field = b->get() ? 1 : 0;
        else
            problem(r, s, "is not true or false");
        return;
    case KitSettingType::text: break;
    }
    if (!value.as_string())
        return problem(r, s, "is not text in quotes");
    std::string title;
    if (!title_as_written(r, value, title))
        return;
    if (!title_is_plain(title))
        return problem(r, s, "is too long or holds a control character");
    r.settings.title = title;
}

const KitSetting* setting_named(const std::string& key)
{
    for (const KitSetting& s : kit_settings)
        if (key == s.key)
            return &s;
    return nullptr;
}

bool is_section(const std::string& name)
{
    for (const SettingSection& section : setting_sections)
        if (name == section.name)
            return true;
    return false;
}

void unknown(Reading& r, const std::string& key)
{
    r.problems.push_back(std::string(settings_file) + ": " + key +
                         " is not a setting; the settings are listed in README.txt");
}

void read_table(Reading& r, const toml::table& table, const std::string& prefix)
{
    for (auto&& [name, value] : table) {
        const std::string key = prefix + std::string(name.str());
        if (const KitSetting* s = setting_named(key))
            read_value(r, *s, value);
        else if (prefix.empty() && is_section(key) && value.is_table())
            read_table(r, *value.as_table(), key + ".");
        else if (prefix.empty() && is_section(key))
            r.problems.push_back(std::string(settings_file) + ": " + key + " is not a section; write it as [" + key +
                                 "]");
        else
            unknown(r, key);
    }
}

}   // namespace

bool read_kit_settings(const std::string& text, IntroSettings& settings, std::vector<std::string>& problems)
{
    const std::size_t before = problems.size();
    if (const std::size_t line = control_character_line(text)) {
        problems.push_back(std::string(settings_file) + " line " + std::to_string(line) +
                           ": a control character; TOML allows none but tab and line ends");
        return false;
    }
    if (const std::size_t line = wide_outside_values(text)) {
        problems.push_back(wide_outside_line(line));
        return false;
    }
    const StandIn copy = stand_in(text);
    toml::parse_result parsed = toml::parse(std::string_view(copy.ascii), std::string_view(settings_file));
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        const std::size_t at = offset_of(copy.ascii, e.source().begin);
        if (at < copy.wide.size() && copy.wide[at])
            problems.push_back(wide_outside_line(e.source().begin.line));
        else
            problems.push_back(std::string(settings_file) + " line " + std::to_string(e.source().begin.line) + ": " +
                               std::string(e.description()) + "; it is not TOML (see README.txt)");
        return false;
    }
    Reading r{IntroSettings{}, problems, text, copy};
    read_table(r, parsed.table(), "");
    if (problems.size() != before)
        return false;
    settings = r.settings;
    return true;
}
