// intro_settings.cpp -- the settings' small form, written by the kit and read back at the start.
#include "assets/intro_settings.h"
#include "assets/archive.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

// Writes the settings as key=value lines, reads them back, and passes some of them on as Controls.
// This table ties each key to a member and its limits, and the writer and the reader both loop
// over it, so one row serves both. Reading starts from the defaults of IntroSettings and passes
// over a line it cannot use, while a number out of range is moved to the nearer limit. The title
// is text and is checked on its own.
const IntroSettingField intro_setting_fields[intro_setting_field_count] = {
    {"start.scroll_speed", &IntroSettings::scroll_speed, 0, fastest_scroll},
    {"start.wave_amplitude", &IntroSettings::wave_amplitude, -std::int32_t(wave_limit), std::int32_t(wave_limit)},
    {"start.wave_period", &IntroSettings::wave_period, -std::int32_t(wave_limit), std::int32_t(wave_limit)},
    {"start.tangent", &IntroSettings::tangent, 0, 1},
    {"start.star_speed", &IntroSettings::star_speed, slowest_stars, fastest_stars},
    {"viewer.steer", &IntroSettings::steer, 0, 1},
    {"music.gain_db", &IntroSettings::gain_db, -most_gain_db, most_gain_db},
    {"page.editor", &IntroSettings::editor, 0, 1},
};

std::vector<unsigned char> intro_settings_form(const IntroSettings& settings)
{
    std::string text;
    for (const IntroSettingField& f : intro_setting_fields)
        text += std::string(f.key) + "=" + std::to_string(settings.*f.field) + "\n";
    text += std::string(title_key) + "=" + settings.title + "\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The length of the UTF-8 sequence that starts with lead, or 0 when it cannot start one.
static int sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // Bytes 80 to bf only continue a sequence, and c0 and c1 could start only overlong forms, so
    // none of them may lead.
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// The code point of the sequence at text[at] of length n, or -1 when it is not well formed.
static long code_point(const std::string& text, std::size_t at, int n)
{
    if (at + std::size_t(n) > text.size())
        return -1;
    static const unsigned char lead_mask[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    // For Ä, bytes c3 84: c3 & 1f is 3, then 3 * 64 + 4 = 196, which is U+00C4.
    long cp = static_cast<unsigned char>(text[at]) & lead_mask[n];
    for (int i = 1; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[at + std::size_t(i)]);
        if ((b & 0xc0) != 0x80)
            return -1;
        cp = (cp << 6) | (b & 0x3f);
    }
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses a value that a shorter sequence could hold (e0 80 80 gives 0, below 0x800) and the
    // surrogates.
    if (cp < smallest[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return -1;
    return cp;
}

bool title_is_plain(const std::string& title)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < title.size(); ++characters) {
        const int n = sequence_length(static_cast<unsigned char>(title[at]));
        const long cp = n ? code_point(title, at, n) : -1;
        // A malformed sequence gives -1 and fails here too; it must, since n may be 0 and at would
        // then never move on.
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f))
            return false;
        at += std::size_t(n);
    }
    return characters <= longest_title;
}

// A whole number in decimal, with an optional sign, of at most 11 characters; false for anything else.
static bool read_whole(const std::string& text, long& value)
{
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || !(std::isdigit(static_cast<unsigned char>(text.back()))))
        return false;
    value = v;
    return true;
}

// A repeated key overwrites the earlier value, so the last usable line wins.
static void read_line(IntroSettings& s, const std::string& key, const std::string& value)
{
    if (key == title_key) {
        if (value.size() <= longest_title_bytes && title_is_plain(value))
            s.title = value;
        return;
    }
    for (const IntroSettingField& f : intro_setting_fields) {
        long v = 0;
        // Clamped as a long and narrowed only afterwards: viewer.steer=5 becomes 1, and -3 becomes
        // 0.
        if (key == f.key && read_whole(value, v))
            s.*f.field = v < f.low ? f.low : v > f.high ? f.high : std::int32_t(v);
    }
}

IntroSettings read_intro_settings(const unsigned char* bytes, std::size_t size)
{
    IntroSettings s;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // Splits at the first equals sign, so a title may hold more of them.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            read_line(s, line.substr(0, equals), line.substr(equals + 1));
        at = end + 1;
    }
    return s;
}

// steer, gain_db, editor and title are not carried over here; a caller takes them from the
// settings.
Controls start_controls(const IntroSettings& s)
{
    Controls c;
    c.scroll_speed = s.scroll_speed;
    c.wave_amplitude = s.wave_amplitude;
    c.wave_period = s.wave_period;
    c.tan_wave = s.tangent;
    c.star_speed = s.star_speed;
    return c;
}

IntroSettings archive_intro_settings()
{
    // Asked first because archive_fetch would otherwise fall back to a disk file of that name; it
    // also means the bytes are embedded and must not be freed.
    if (!archive_holds(settings_asset))
        return IntroSettings{};
    std::int32_t size = 0;
    const unsigned char* bytes = archive_fetch(settings_asset, &size);
    return bytes && size > 0 ? read_intro_settings(bytes, std::size_t(size)) : IntroSettings{};
}
