// fuzz_settings.cpp -- the intro's settings as someone else wrote them: settings.toml through the
// kit's check, and the archive's small form through the engine's reader.
//
// Input: one byte choosing the reader, then the file's bytes. Whatever either reader accepts is in
// range, and its form reads back as the same settings.
#include "assets/intro_settings.h"
#include "fuzz/fuzz_input.h"
#include "kit/kit_files.h"
#include "kit/settings.h"
#include <string>
#include <vector>

static void expect_in_range(const IntroSettings& s)
{
    for (const IntroSettingField& f : intro_setting_fields)
        if (s.*f.field < f.low || s.*f.field > f.high)
            fuzz_fail("a setting out of its range");
    if (!title_is_plain(s.title))
        fuzz_fail("a title with a control character, bad UTF-8 or past its length");
}

static void expect_form_round_trip(const IntroSettings& s)
{
    const std::vector<unsigned char> form = intro_settings_form(s);
    const IntroSettings back = read_intro_settings(form.data(), form.size());
    for (const IntroSettingField& f : intro_setting_fields)
        if (back.*f.field != s.*f.field)
            fuzz_fail("the form read back differs");
    if (back.title != s.title)
        fuzz_fail("the form's title read back differs");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput in = fuzz_input(bytes, size);
    const int reader = take_range(in, 0, 1);
    const std::uint8_t* rest;
    const std::size_t count = take_bytes(in, bytes_left(in), &rest);
    IntroSettings settings;
    if (reader == 0) {
        std::vector<std::string> problems;
        const std::string text(reinterpret_cast<const char*>(rest), count);
        if (!read_kit_settings(text, settings, problems)) {
            if (problems.empty())
                fuzz_fail("settings refused without a line");
            return 0;
        }
    } else {
        settings = read_intro_settings(rest, count);
    }
    expect_in_range(settings);
    expect_form_round_trip(settings);
    return 0;
}
