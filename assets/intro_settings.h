// intro_settings.h -- a kit intro's settings as the kit checked them: the record, the small form
// the kit writes into the attached archive and the engine's reader of it. Only the kit writes the
// form; start_intro alone reads it, and only from an attached archive (never from disk).
#pragma once
#include "base/controls.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char settings_asset[] = "settings.txt";   // the form's name in the archive

// The music's gain, in decibels, either way; the title's length in characters (UTF-8).
constexpr std::int32_t most_gain_db = 12;
constexpr std::size_t longest_title = 100;
constexpr std::size_t longest_title_bytes = 4 * longest_title;

// Every setting with its default: the built-in intro's start, steering on, the music as it is.
struct IntroSettings {
    std::int32_t scroll_speed = Controls{}.scroll_speed;                     // 0..fastest_scroll
    std::int32_t wave_amplitude = std::int32_t(Controls{}.wave_amplitude);   // -wave_limit..wave_limit
    std::int32_t wave_period = std::int32_t(Controls{}.wave_period);         // -wave_limit..wave_limit
    std::int32_t tangent = Controls{}.tan_wave;                              // 0 or 1
    std::int32_t star_speed = Controls{}.star_speed;                         // slowest_stars..fastest_stars
    std::int32_t steer = 1;                                                  // 0: the viewer's inputs change nothing
    std::int32_t gain_db = 0;                                                // -most_gain_db..most_gain_db
    std::int32_t editor = 1;                                                 // the kit's web page offers its editor
    std::string title;   // UTF-8, no control characters; empty: none
};

// One whole-number setting of the form: its full dotted name, the record's field and its range.
struct IntroSettingField {
    const char* key;   // "start.scroll_speed"
    std::int32_t IntroSettings::*field;
    std::int32_t low, high;
};
constexpr int intro_setting_field_count = 8;
extern const IntroSettingField intro_setting_fields[intro_setting_field_count];
constexpr char title_key[] = "title";

// The form: one "key=value" line (LF) per setting in the order of intro_setting_fields, then
// "title=" and the title's bytes. Values are decimal whole numbers, booleans 0 or 1.
std::vector<unsigned char> intro_settings_form(const IntroSettings& settings);

// The form read back. A damaged form never gives a value out of range: a number past its range is
// held at its end, a line that cannot be read, an unknown key or a title with a control character
// or past its length leaves that setting at its default.
IntroSettings read_intro_settings(const unsigned char* bytes, std::size_t size);

// Whether a title is one the form carries: valid UTF-8 of at most longest_title characters and no
// control character (C0, DEL or C1).
bool title_is_plain(const std::string& title);

// The controls a show starts from.
Controls start_controls(const IntroSettings& settings);

// The settings of the archive in use: its settings asset when it holds one, else the defaults. The
// disk fall-back is never read, so the built-in intro and an intro from disk start as they always did.
IntroSettings archive_intro_settings();
