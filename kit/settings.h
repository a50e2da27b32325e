// settings.h -- the kit's settings.toml: the one table of its keys (type, range, default, what it
// does) that new, check, README.txt and the page's editor go by, read with toml++ and checked.
// Only the kit reads TOML; the engine reads the small form the check makes (assets/intro_settings.h).
#pragma once
#include "assets/intro_settings.h"
#include <array>
#include <string>
#include <vector>

enum class KitSettingType { whole, boolean, text };

struct KitSetting {
    const char* key;   // the full dotted name: "start.scroll_speed"; the title's is "title"
    KitSettingType type;
    const IntroSettingField* field;   // its range and its place in IntroSettings; null for the title
    const char* comment;              // after the range in new's file and README.txt
};

constexpr int kit_setting_count = intro_setting_field_count + 1;
extern const KitSetting kit_settings[kit_setting_count];   // the title first, then by section

// The sections in the order new writes them, with what each holds.
struct SettingSection {
    const char* name;   // "start"
    const char* comment;
};
constexpr int setting_section_count = 4;
extern const SettingSection setting_sections[setting_section_count];

// "0..15", "true or false", "at most 100 characters": what a key may be.
std::string kit_setting_range(const KitSetting& s);

// The default as settings.toml writes it: "2", "true", "\"\"".
std::string kit_setting_default(const KitSetting& s);

// Each setting's value as settings.toml writes it, in the table's order.
using KitSettingTexts = std::array<std::string, kit_setting_count>;
KitSettingTexts kit_setting_defaults();
KitSettingTexts kit_setting_texts(const IntroSettings& settings);

// A value typed for s as settings.toml writes it: a number or true/false as it is (a whole or not,
// for the check to judge), anything else, and the title, as a quoted TOML string.
std::string kit_setting_value(const KitSetting& s, const std::string& typed);

// settings.toml with every key at the value given, a comment on each: new writes the defaults, the
// page's editor the values chosen.
std::string kit_settings_toml(const KitSettingTexts& values = kit_setting_defaults());

// README.txt's paragraph on settings.toml: every key, its range and what it does.
std::string kit_settings_readme();

// Reads settings.toml's text into settings, every missing key at its default. False with one line
// in problems for each unknown key, wrong type, value out of range or not whole, naming
// settings.toml, the key and its range (or the place of a syntax error); settings are then unset.
bool read_kit_settings(const std::string& text, IntroSettings& settings, std::vector<std::string>& problems);

// Whether every setting is at its default: a kit's archive then carries no settings at all.
bool settings_are_defaults(const IntroSettings& settings);
