// setting_table.cpp -- the settings' table and the texts made from it: new's settings.toml and
// README.txt's paragraph. No TOML is read here, so the page's editor links it without toml++.
#include "kit/kit_files.h"
#include "kit/settings.h"

// Lists the settings once and makes each text about them from that list. A row reaches its number
// through a pointer into intro_setting_fields, picked by position, so a reordering there without
// one here gives a key another's range and storage. Value texts come from the defaults, from an
// IntroSettings or from what someone typed; the arrays of them run parallel to the rows, and
// kit_settings_toml joins the two by index. It also takes row 0 as the title, which belongs to no
// section.
const KitSetting kit_settings[kit_setting_count] = {
    {"title", KitSettingType::text, nullptr,
     "the page's title and the window's caption; empty: none (as the built-in intro)"},
    {"start.scroll_speed", KitSettingType::whole, &intro_setting_fields[0], "pixels a frame the big text moves"},
    {"start.wave_amplitude", KitSettingType::whole, &intro_setting_fields[1], "the height of the big text's wave"},
    {"start.wave_period", KitSettingType::whole, &intro_setting_fields[2], "the length of the big text's wave"},
    {"start.tangent", KitSettingType::boolean, &intro_setting_fields[3], "the wave adds its tangent"},
    {"start.star_speed", KitSettingType::whole, &intro_setting_fields[4], "how fast the stars come"},
    {"viewer.steer", KitSettingType::boolean, &intro_setting_fields[5],
     "false: keys and mouse leave the show alone (Escape and Alt+Enter still work)"},
    {"music.gain_db", KitSettingType::whole, &intro_setting_fields[6],
     "decibels, applied to the module's output (a positive gain may clip)"},
    {"page.editor", KitSettingType::boolean, &intro_setting_fields[7], "the kit's web page offers \"make your own\""},
};

// Each name must equal the part before the dot in its keys: kit_settings_toml writes a dotted key
// only under a section found here, so a key with an unlisted prefix would be left out of
// settings.toml.
const SettingSection setting_sections[setting_section_count] = {
    {"start", "where the viewer's controls start"},
    {"viewer", "what the viewer may do"},
    {"music", "the module's level"},
    {"page", "the kit's web page"},
};

std::string kit_setting_range(const KitSetting& s)
{
    // The field is followed only for a whole number; the title's is null.
    switch (s.type) {
    case KitSettingType::whole: return std::to_string(s.field->low) + ".." + std::to_string(s.field->high);
    case KitSettingType::boolean: return "true or false";
    case KitSettingType::text: break;
    }
    return "text of at most " + std::to_string(longest_title) + " characters, no control characters";
}

std::string kit_setting_default(const KitSetting& s)
{
    // A freshly made IntroSettings supplies the defaults, so no second list of them has to be kept
    // in step.
    const IntroSettings defaults;
    switch (s.type) {
    case KitSettingType::whole: return std::to_string(defaults.*s.field->field);
    case KitSettingType::boolean: return defaults.*s.field->field ? "true" : "false";
    case KitSettingType::text: break;
    }
    return "\"" + defaults.title + "\"";
}

// "scroll_speed", the key within its section.
static std::string short_key(const KitSetting& s)
{
    const std::string key = s.key;
    const std::size_t dot = key.find('.');
    // For "start.scroll_speed" the dot is at 5 and the key starts at 6; "title" has no dot and
    // stays whole.
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

static bool in_section(const KitSetting& s, const std::string& section)
{
    // The added dot makes the whole section name match, not just its beginning; rfind from 0 looks
    // at the start of the key alone.
    return std::string(s.key).rfind(section + ".", 0) == 0;
}

static std::string toml_line(const KitSetting& s, const std::string& value)
{
    // The range and comment follow a #, so neither may hold a line break: the rest would be read
    // as TOML.
    return short_key(s) + " = " + value + "   # " + kit_setting_range(s) + ": " + s.comment + "\n";
}

KitSettingTexts kit_setting_defaults()
{
    KitSettingTexts values;
    for (int i = 0; i < kit_setting_count; ++i)
        values[i] = kit_setting_default(kit_settings[i]);
    return values;
}

// A TOML basic string: quotes, backslashes and control characters escaped, the rest as it is.
static std::string toml_quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass for a
        // control character below 0x20.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\')
            out += std::string("\\") + ch;
        else if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += std::string("\\u00") + hex[c >> 4] + hex[c & 15];
        } else
            out += ch;
    }
    return out + "\"";
}

// A decimal number as TOML reads one: an optional sign, digits without a leading zero, an
// optional fraction.
static bool is_toml_number(const std::string& typed)
{
    // A sign counts only with something after it; a lone "-" stays at 0, has no digits and is
    // refused below.
    std::size_t at = typed.size() > 1 && (typed[0] == '-' || typed[0] == '+') ? 1 : 0;
    const std::size_t digits = typed.find_first_not_of("0123456789", at);
    const std::size_t whole_end = digits == std::string::npos ? typed.size() : digits;
    // Refuses empty text, and "007" for its leading zero; "0" and "0.5" pass.
    if (whole_end == at || (typed[at] == '0' && whole_end - at > 1))
        return false;
    if (whole_end == typed.size())
        return true;
    // In "-12.5" the whole part ends at 3, where the point is, and a digit must follow: "5." and
    // "1e3" are refused.
    return typed[whole_end] == '.' && whole_end + 1 < typed.size() &&
           typed.find_first_not_of("0123456789", whole_end + 1) == std::string::npos;
}

std::string kit_setting_value(const KitSetting& s, const std::string& typed)
{
    if (s.type == KitSettingType::whole && is_toml_number(typed))
        return typed;
    if (s.type == KitSettingType::boolean && (typed == "true" || typed == "false"))
        return typed;
    return toml_quoted(typed);
}

KitSettingTexts kit_setting_texts(const IntroSettings& settings)
{
    KitSettingTexts values;
    for (int i = 0; i < kit_setting_count; ++i) {
        const KitSetting& s = kit_settings[i];
        // The title is told apart first because its null field must not be followed.
        if (s.type == KitSettingType::text)
            values[i] = toml_quoted(settings.title);
        else if (s.type == KitSettingType::boolean)
            values[i] = settings.*s.field->field ? "true" : "false";
        else
            values[i] = std::to_string(settings.*s.field->field);
    }
    return values;
}

std::string kit_settings_toml(const KitSettingTexts& values)
{
    std::string text = "# settings.toml -- your intro's settings. A key left out keeps its default;\n"
                       "# copperline-kit check names any key it does not know. See README.txt.\n\n";
    // The title goes before the first header, since TOML gives every key after a [section] line to
    // that section.
    text += toml_line(kit_settings[0], values[0]);
    for (const SettingSection& section : setting_sections) {
        text += std::string("\n[") + section.name + "]   # " + section.comment + "\n";
        for (int i = 0; i < kit_setting_count; ++i)
            if (in_section(kit_settings[i], section.name))
                text += toml_line(kit_settings[i], values[i]);
    }
    return text;
}

std::string kit_settings_readme()
{
    std::string text = std::string(settings_file) +
                       " (optional; a key left out keeps its default): how your intro starts and plays.\n";
    for (const KitSetting& s : kit_settings)
        text += "  " + std::string(s.key) + " = " + kit_setting_default(s) + "  (" + kit_setting_range(s) + ") " +
                s.comment + "\n";
    return text + "A start value gives the frames the viewer reaches by moving that control on the first frame.\n";
}

bool settings_are_defaults(const IntroSettings& settings)
{
    const IntroSettings defaults;
    // Booleans are compared here as well, being stored as numbers; the title is not among these
    // fields and is compared on its own.
    for (const IntroSettingField& f : intro_setting_fields)
        if (settings.*f.field != defaults.*f.field)
            return false;
    return settings.title == defaults.title;
}
