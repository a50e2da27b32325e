// settings_reader.cpp -- settings.toml read through toml++ (header-only, without exceptions, so
// that the page's kit module can compile it alike) and checked key by key.
#include "kit/kit_files.h"
#include "kit/settings.h"
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <cmath>
#include <toml++/toml.h>

namespace {

struct Reading {
    IntroSettings settings;
    std::vector<std::string>& problems;
};

void problem(Reading& r, const KitSetting& s, const std::string& what)
{
    r.problems.push_back(std::string(settings_file) + ": " + s.key + " " + what + "; it may be " +
                         kit_setting_range(s));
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
        return problem(r, s, "is " + std::to_string(std::int64_t(number)) + ", out of range");
    r.settings.*s.field->field = std::int32_t(number);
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
    const auto* text = value.as_string();
    if (!text)
        return problem(r, s, "is not text in quotes");
    if (!title_is_plain(text->get()))
        return problem(r, s, "is too long or holds a control character");
    r.settings.title = text->get();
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
    toml::parse_result parsed = toml::parse(std::string_view(text), std::string_view(settings_file));
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        problems.push_back(std::string(settings_file) + " line " + std::to_string(e.source().begin.line) + ": " +
                           std::string(e.description()) + "; it is not TOML (see README.txt)");
        return false;
    }
    Reading r{IntroSettings{}, problems};
    read_table(r, parsed.table(), "");
    if (problems.size() != before)
        return false;
    settings = r.settings;
    return true;
}
