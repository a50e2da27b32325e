// test_kit_settings.cpp -- settings.toml: each start value shows the frames its control reaches
// through the viewer's inputs on frame 0, steering off ignores the inputs, the refusals name the
// key and its range, a missing file or key keeps the defaults, and the form survives damage.
#include "assets/attached.h"
#include "assets/intro_settings.h"
#include "base/display.h"
#include "kit/check.h"
#include "kit/kit_files.h"
#include "kit/settings.h"
#include "shell/scripted_input.h"
#include "shell/startup.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/pinned_shows.h"
#include "tests/support/programs.h"
#include "tests/support/scoped_archive.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Carries a settings text from a kit folder on disk through check_kit_folder and an attached
// archive into a running show, and folds the show's frames into one number, so that two ways of
// setting a control can be compared by equality. The refusal tests stop at the report, the form
// tests work on bytes in memory, and the capture tests run the capture program and compare the
// files it leaves. The helpers use the relative path "kit", so a test that calls them first makes
// a ScratchFolder and then the default kit in it. The archive in use is shared state: KitArchive
// sets it and puts the built-in one back, and a show must start and stop while it lives.
constexpr int shown_frames = 90;

// The digest of a show over whatever archive is in use, with the capture's --input entries.
std::uint64_t show_digest(const std::vector<std::string>& entries)
{
    // Failures in here are EXPECTs because gtest's ASSERT macros need a function that returns
    // void; a bad entry is reported and the show still runs.
    std::vector<ScriptedInput> inputs;
    for (const std::string& e : entries) {
        std::string error;
        EXPECT_TRUE(parse_input_entry(e, inputs, error)) << error;
    }
    // The archive to be shown must be in use before this point, which is why kit_digest builds its
    // KitArchive first.
    IntroSetup setup;
    setup.full_screen = false;
    setup.with_music = false;
    const char* what_failed = "";
    EXPECT_TRUE(start_intro(setup, what_failed)) << what_failed;
    // The cursor lives outside the loop, so what it holds of the scripted input carries over from
    // frame to frame.
    InputCursor cursor;
    // The same seed begins every digest and each frame is folded into the result of the one
    // before, so a digest depends on the frames' order as well as their content.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int frame = 0; frame < shown_frames; ++frame) {
        run_scripted_frame(inputs, cursor, frame);
        hash = fold_screen(hash);
    }
    // One test runs several shows in this process, so each is stopped before the next one starts.
    stop_intro();
    return hash;
}

// A kit folder's archive in use while this lives, as the built intro and the capture use it.
struct KitArchive {
    // Runs the folder through the check, packs the resulting assets into attached bytes, and
    // parses those back, so the show reads what went through the packed form and not the folder.
    // The archive stays in use until the destructor.
    explicit KitArchive(const std::string& folder)
    {
        const KitReport report = check_kit_folder(folder);
        EXPECT_EQ(report.errors, 0) << (report.problems.empty() ? "" : report.problems[0].line);
        assets = report.assets;
        std::vector<unsigned char> payload = attached_archive_bytes(report.assets);
        // The attached bytes end in a trailer that is not part of the payload, so it is cut off
        // before parsing.
        payload.resize(payload.size() - attached_trailer_bytes);
        const char* fault = parse_attached_payload(std::move(payload), archive);
        EXPECT_EQ(fault, nullptr) << fault;
        use_attached_archive(archive);
    }
    // The destructor's body runs before the members are destroyed, so the built-in archive is back
    // in use before this one's bytes go away.
    ~KitArchive() { use_archive(archive_directory, archive_data); }
    AttachedArchive archive;
    std::vector<AttachedAsset> assets;
};

// Gives the digest of the default kit with the given settings.toml, where an empty text means no
// file at all. Either branch replaces what an earlier call left, so calls in one test can come in
// any order. The file must be in place before KitArchive reads the folder.
std::uint64_t kit_digest(const std::string& settings, const std::vector<std::string>& inputs)
{
    if (!settings.empty())
        write_text_file("kit/" + std::string(settings_file), settings);
    else
        unlink(("kit/" + std::string(settings_file)).c_str());
    KitArchive archive("kit");
    return show_digest(inputs);
}

// A settings text paired with viewer inputs that should bring the same control to the same value.
struct StartCase {
    const char* settings;
    std::vector<std::string> inputs;   // the same control moved by the viewer on frame 0
};
// Makes gtest name a failing case by its settings text instead of dumping the struct's bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.settings; }

class StartValues : public ::testing::TestWithParam<StartCase> {};

// Runs the show three times: steered by inputs, started from settings, and left alone. Equality of
// the first two proves little by itself, since a control that did nothing would pass, so the third
// run shows that the inputs have an effect.
TEST_P(StartValues, GiveTheFramesTheirControlReachesOnFrameZero)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::uint64_t by_inputs = kit_digest("", GetParam().inputs);
    const std::uint64_t by_settings = kit_digest(GetParam().settings, {});
    EXPECT_NE(by_inputs, kit_digest("", {})) << "the inputs must change the show for the case to mean anything";
    EXPECT_EQ(by_settings, by_inputs);
}

// The inputs are repeated until the control stands at the value in the text. The period, for
// example, starts at 100 and three shift+down presses on frame 0 are to give 115, so a change to a
// default or to a key's step means changing these numbers too.
INSTANTIATE_TEST_SUITE_P(Each, StartValues,
                         ::testing::Values(StartCase{"[start]\nscroll_speed = 5\n",
                                                     {"0:key:left", "0:key:left", "0:key:left"}},
                                           StartCase{"[start]\nstar_speed = 60\n", {"0:mouse:320"}},
                                           StartCase{"[start]\nwave_amplitude = 100\n", {"0:key:up", "0:key:up"}},
                                           StartCase{"[start]\nwave_period = 115\n",
                                                     {"0:key:shift+down", "0:key:shift+down", "0:key:shift+down"}},
                                           StartCase{"[start]\ntangent = true\n", {"0:key:space"}}));

// The entries reach from frame 0 to frame 40, well inside the frames digested, so an input that
// slipped through later than the start would also show. The last comparison pins that steer = true
// equals having no file, so steering is on by default.
TEST(Steering, OffLeavesTheShowAloneWhateverTheInputs)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::vector<std::string> inputs = {"0:key:left", "10-40:key:up", "5:mouse:400", "20:key:space"};
    const std::uint64_t untouched = kit_digest("", {});
    // Without this the next check could pass merely because the inputs change nothing.
    ASSERT_NE(kit_digest("", inputs), untouched);
    EXPECT_EQ(kit_digest("[viewer]\nsteer = false\n", inputs), untouched);
    EXPECT_EQ(kit_digest("[viewer]\nsteer = true\n", inputs), kit_digest("", inputs));
}

// Quitting is not steering: escape has to end the show even when the viewer's other inputs are
// ignored.
TEST(Steering, OffStillQuitsOnEscape)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("kit/settings.toml", "[viewer]\nsteer = false\n");
    KitArchive archive("kit");
    std::vector<ScriptedInput> inputs;
    std::string error;
    ASSERT_TRUE(parse_input_entry("3:key:escape", inputs, error));
    IntroSetup setup;
    setup.full_screen = false;
    setup.with_music = false;
    const char* what_failed = "";
    ASSERT_TRUE(start_intro(setup, what_failed));
    InputCursor cursor;
    // Stays -1 if no frame reports a quit; the limit of ten frames then ends the loop, and the
    // comparison with 3 fails instead of the test hanging.
    int quit_at = -1;
    for (int frame = 0; frame < 10 && quit_at < 0; ++frame)
        if (run_scripted_frame(inputs, cursor, frame))
            quit_at = frame;
    stop_intro();
    EXPECT_EQ(quit_at, 3);
}

// Compares four ways of asking for nothing: every key at its default, no file, a default value
// beside an empty section, and a comment alone. The text is read into memory before kit_digest
// writes to the same path.
TEST(Defaults, AMissingFileOrKeyOrEveryDefaultShowsTheIntroWithoutSettings)
{
    ScratchFolder scratch;
    make_default_kit("kit");   // new writes every key at its default
    const std::uint64_t with_defaults = kit_digest(text_of("kit/settings.toml"), {});
    {
        // This must come before the call with an empty text, which deletes the settings file and
        // would make the check pass for the wrong reason. The braces put the built-in archive back
        // before the next KitArchive is made.
        KitArchive archive("kit");
        for (const AttachedAsset& a : archive.assets)
            EXPECT_NE(a.name, settings_asset) << "settings at their defaults leave the archive as it was";
    }
    const std::uint64_t without = kit_digest("", {});
    EXPECT_EQ(with_defaults, without);
    EXPECT_EQ(kit_digest("[music]\ngain_db = 0\n[start]\n", {}), without);
    EXPECT_EQ(kit_digest("# nothing set\n", {}), without);
}

// Leaves a valid settings form in the working folder under the asset's own name, holding a scroll
// speed other than the default, and expects the built-in archive's settings to be untouched by it.
TEST(Defaults, TheBuiltInIntroIgnoresASettingsFileOnDisk)
{
    ScratchFolder scratch;
    const IntroSettings fast = [] {
        IntroSettings s;
        s.scroll_speed = fastest_scroll;
        return s;
    }();
    const std::vector<unsigned char> form = intro_settings_form(fast);
    write_text_file(settings_asset, std::string(form.begin(), form.end()));
    // Shows that the file is really there to be found; otherwise the next line would prove
    // nothing.
    EXPECT_TRUE(exists(settings_asset));
    EXPECT_EQ(archive_intro_settings().scroll_speed, IntroSettings{}.scroll_speed);
}

// A settings text and the exact line the check must give for it.
struct Refusal {
    const char* settings;
    const char* line;
};
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.settings; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

// Expects exactly one problem, so a fault must not set off follow-on lines, and no assets, so a
// refused folder cannot be built. The count is an ASSERT because the next line indexes the list.
TEST_P(Refusals, NameTheKeyAndItsRangeAndBuildNothing)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("kit/settings.toml", GetParam().settings);
    const KitReport report = check_kit_folder("kit");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].line, GetParam().line);
    EXPECT_EQ(report.errors, 1);
    EXPECT_TRUE(report.assets.empty());
}

// One character over the limit, the smallest title that must be refused.
const std::string long_title = "title = \"" + std::string(longest_title + 1, 'x') + "\"\n";

// Lines that name a key come from the value checks, and lines with a line number from reading the
// text itself. Several cases stand one past a bound, such as 16 for 0..15 and 19 for 20..100. 2e33
// must be reported as out of range although no integer field could hold it, so the range is judged
// before any conversion. In the title case TOML's own escape yields the control character, so the
// check has to look at the decoded text.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        Refusal{"[start]\nscroll = 3\n",
                "settings.toml: start.scroll is not a setting; the settings are listed in README.txt"},
        Refusal{"[sound]\n", "settings.toml: sound is not a setting; the settings are listed in README.txt"},
        Refusal{"start = 3\n", "settings.toml: start is not a section; write it as [start]"},
        Refusal{"[start]\nstar_speed = \"fast\"\n",
                "settings.toml: start.star_speed is not a number; it may be 20..100"},
        Refusal{"[viewer]\nsteer = 0\n", "settings.toml: viewer.steer is not true or false; it may be true or false"},
        Refusal{"title = 5\n", "settings.toml: title is not text in quotes; it may be text of at most 100 characters, "
                               "no control characters"},
        Refusal{"[start]\nscroll_speed = 16\n",
                "settings.toml: start.scroll_speed is 16, out of range; it may be 0..15"},
        Refusal{"[start]\nstar_speed = 19\n", "settings.toml: start.star_speed is 19, out of range; it may be 20..100"},
        Refusal{"[music]\ngain_db = -13\n", "settings.toml: music.gain_db is -13, out of range; it may be -12..12"},
        Refusal{"[music]\ngain_db = 2e33\n", "settings.toml: music.gain_db is 2e+33, out of range; it may be -12..12"},
        Refusal{"[start]\nwave_period = 401\n",
                "settings.toml: start.wave_period is 401, out of range; it may be -400..400"},
        Refusal{"[start]\nwave_amplitude = 2.5\n",
                "settings.toml: start.wave_amplitude is not a whole number; it may be -400..400"},
        Refusal{"title = \"a\\u0007b\"\n", "settings.toml: title is too long or holds a control character; it may be "
                                           "text of at most 100 characters, no control characters"},
        Refusal{"title = \"ok\"\n\xc3\xa4 = 1\n",
                "settings.toml line 2: a character other than ASCII outside a comment or a "
                "quoted value; keep such text inside the title's quotes"},
        Refusal{"s = \"\"\"\\\n\xc2\xa7\"\"\"\n",
                "settings.toml line 1: a character other than ASCII outside a comment "
                "or a quoted value; keep such text inside the title's quotes"},
        Refusal{"s.\",r='v,\"\xc3\xa4\n", "settings.toml line 1: a character other than ASCII outside a comment or a "
                                          "quoted value; keep such text inside the title's quotes"},
        Refusal{"[start]\nscroll_speed = [5,22\x01t='\xef\xb1\xbb'\n",
                "settings.toml line 2: a control character; TOML allows none but tab and line ends"},
        Refusal{"[start\n", "settings.toml line 1: Error while parsing table header: expected ']', saw '\\n'; it is "
                            "not TOML (see README.txt)"}));

// Takes both sides of the limit. The kept title is twice as many bytes as characters, so a limit
// counted in bytes would refuse it.
TEST(Refusals, ATitleOfMoreThanAHundredCharactersIsRefusedAndOfAHundredKept)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("kit/settings.toml", long_title);
    EXPECT_EQ(check_kit_folder("kit").errors, 1);
    std::string hundred;
    for (std::size_t i = 0; i < longest_title; ++i)
        hundred += "\xc3\xa4";   // ä: two bytes, one character
    write_text_file("kit/settings.toml", "title = \"" + hundred + "\"   # \xc2\xa7 in a comment\n");
    EXPECT_EQ(check_kit_folder("kit").errors, 0);
}

// The oversized file is one long comment and so valid TOML, and the link's target holds a valid
// setting; only the size and the link itself can cause the refusals.
TEST(Refusals, AFileLargerThanItsBoundOrALinkIsNotRead)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("kit/settings.toml", std::string(largest_settings_file + 1, '#'));
    std::vector<std::string> lines = check_lines("kit");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "settings.toml is 65,537 bytes; it may be at most 65,536 (64 KiB)");
    // symlink fails if the name already exists, so the large file has to go first.
    unlink("kit/settings.toml");
    write_text_file("elsewhere.toml", "[start]\nscroll_speed = 5\n");
    // A relative target is resolved from the folder that holds the link, so ../ from kit leads to
    // the file just written beside it.
    ASSERT_EQ(symlink("../elsewhere.toml", "kit/settings.toml"), 0);
    lines = check_lines("kit");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("settings.toml is a symbolic link", 0), 0u) << lines[0];
}

// Every number is away from its default or at an edge of its range, and the title holds an equals
// sign and letters of two bytes, so a reader that split at the wrong sign or dropped such bytes
// would fail.
TEST(SettingsForm, RoundTripsEverySetting)
{
    IntroSettings s;
    s.scroll_speed = 7;
    s.wave_amplitude = -400;
    s.wave_period = 33;
    s.tangent = 1;
    s.star_speed = 99;
    s.steer = 0;
    s.gain_db = -6;
    s.editor = 0;
    s.title = "Ääni = musiikki";
    const std::vector<unsigned char> form = intro_settings_form(s);
    const IntroSettings back = read_intro_settings(form.data(), form.size());
    // The table reaches each field through a member pointer, so a field added to it is compared
    // here without a new line. The title is not in the table and is compared by itself.
    for (const IntroSettingField& f : intro_setting_fields)
        EXPECT_EQ(back.*f.field, s.*f.field) << f.key;
    EXPECT_EQ(back.title, s.title);
}

// A raw form, the key to look at in the result, and the value that key must have after reading.
struct Damage {
    const char* form;
    const char* key;
    std::int32_t expected;
};
void PrintTo(const Damage& d, std::ostream* out) { *out << d.form; }

class DamagedForm : public ::testing::TestWithParam<Damage> {};

// Checks every field against its range, not only the damaged one, so damage to one line must not
// spoil another setting.
TEST_P(DamagedForm, NeverGivesAValueOutOfRange)
{
    const std::string form = GetParam().form;
    const IntroSettings s = read_intro_settings(reinterpret_cast<const unsigned char*>(form.data()), form.size());
    for (const IntroSettingField& f : intro_setting_fields) {
        EXPECT_GE(s.*f.field, f.low) << f.key;
        EXPECT_LE(s.*f.field, f.high) << f.key;
        if (std::string(f.key) == GetParam().key) {
            EXPECT_EQ(s.*f.field, GetParam().expected);
        }
    }
}

// A number out of range goes to the nearest bound: 99 becomes 15, -5 becomes 20, and 99999999999,
// too large for 32 bits, becomes 12. Text that is not wholly a number gives the default, so -7x is
// 0 and not -7, and an empty value or a missing equals sign does the same. The last case has an
// unreadable line before a good one with no line end, and the good one must still be read and
// brought to -400.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedForm,
    ::testing::Values(Damage{"start.scroll_speed=99\n", "start.scroll_speed", fastest_scroll},
                      Damage{"start.star_speed=-5\n", "start.star_speed", slowest_stars},
                      Damage{"music.gain_db=99999999999\n", "music.gain_db", most_gain_db},
                      Damage{"music.gain_db=-7x\n", "music.gain_db", 0},
                      Damage{"start.tangent=2\n", "start.tangent", 1}, Damage{"viewer.steer=\n", "viewer.steer", 1},
                      Damage{"start.wave_period", "start.wave_period", 100},
                      Damage{"\xff\xfe=1\nstart.wave_amplitude=-1000", "start.wave_amplitude", -400}));

// In turn a carriage return, a two-byte character cut short, a surrogate encoded as UTF-8, and
// U+0085, which is well-formed but a control character. The title is dropped whole, not repaired.
TEST(SettingsForm, ATitleWithAControlCharacterOrBadUtf8IsDropped)
{
    for (const std::string bad : {"title=a\rb", "title=\xc3", "title=\xed\xa0\x80", "title=\xc2\x85"}) {
        const IntroSettings s = read_intro_settings(reinterpret_cast<const unsigned char*>(bad.data()), bad.size());
        EXPECT_EQ(s.title, "") << bad;
    }
}

// Two tables describe the settings, and this holds them together: each field must be matched by
// exactly one kit setting, by address and by key, so a field added to one table alone fails here.
TEST(SettingsTable, HoldsEveryFieldOnceAndNewWritesEveryKeyAtItsDefault)
{
    for (const IntroSettingField& f : intro_setting_fields) {
        int found = 0;
        for (const KitSetting& s : kit_settings)
            found += s.field == &f && std::string(s.key) == f.key;
        EXPECT_EQ(found, 1) << f.key;
    }
    IntroSettings read;
    // Starting away from the defaults shows that the written file really sets these keys; a key
    // left out would keep 9 or "x" and fail the check below.
    read.scroll_speed = 9;
    read.title = "x";
    std::vector<std::string> problems;
    ASSERT_TRUE(read_kit_settings(kit_settings_toml(), read, problems)) << problems[0];
    EXPECT_TRUE(settings_are_defaults(read));
    const std::string readme = kit_readme();
    // The readme must show each key with its default in just this spacing, so it cannot fall
    // behind the table.
    for (const KitSetting& s : kit_settings)
        EXPECT_NE(readme.find(std::string("  ") + s.key + " = " + kit_setting_default(s)), std::string::npos) << s.key;
}

// The editor writes settings.toml with new's writer given the values typed: what it writes reads
// back as those values, and a value typed out of range, not whole or not a number gets the
// check's own line.
TEST(SettingsTable, TheWriterGivenValuesWritesWhatTheReaderTakesOrRefuses)
{
    IntroSettings chosen;
    chosen.scroll_speed = 5;
    chosen.wave_amplitude = -400;
    chosen.tangent = 1;
    chosen.gain_db = -6;
    // Quotes, a backslash and a two-byte letter, which the writer must escape or pass through so
    // that the reader gets the same title back.
    chosen.title = "Tom \"&\" Jerry\\ \xc3\x85";
    IntroSettings read;
    std::vector<std::string> problems;
    ASSERT_TRUE(read_kit_settings(kit_settings_toml(kit_setting_texts(chosen)), read, problems)) << problems[0];
    // Comparing the packed forms compares all the settings at once, the title included.
    EXPECT_EQ(intro_settings_form(read), intro_settings_form(chosen));
    EXPECT_EQ(kit_settings_toml(kit_setting_texts(IntroSettings{})), kit_settings_toml());

    const std::string scroll_range = "; it may be 0.." + std::to_string(fastest_scroll);
    // The number is a position in kit_settings: 0 is the title, 1 the scroll speed and 4 the
    // tangent. Reordering that table means renumbering these cases.
    const struct {
        int setting;
        std::string typed, line;
    } cases[] = {
        {1, "16", "settings.toml: start.scroll_speed is 16, out of range" + scroll_range},
        {1, "2.5", "settings.toml: start.scroll_speed is not a whole number" + scroll_range},
        {1, "", "settings.toml: start.scroll_speed is not a number" + scroll_range},
        {1, "05", "settings.toml: start.scroll_speed is not a number" + scroll_range},
        {4, "yes", "settings.toml: start.tangent is not true or false; it may be true or false"},
        {0, "a\nb",
         "settings.toml: title is too long or holds a control character; it may be text of at most 100 "
         "characters, no control characters"},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults with one value replaced, so exactly one line is
        // expected. An empty text, 05 and yes are not TOML values, yet the expected line names the
        // key and not a syntax error, so kit_setting_value has to turn them into something that
        // still parses.
        KitSettingTexts values = kit_setting_defaults();
        values[c.setting] = kit_setting_value(kit_settings[c.setting], c.typed);
        problems.clear();
        EXPECT_FALSE(read_kit_settings(kit_settings_toml(values), read, problems)) << c.typed;
        EXPECT_EQ(problems, std::vector<std::string>{c.line}) << c.typed;
    }
}

// The capture of a kit folder with these settings and inputs: its frames (by name) and soundtrack.
struct Capture {
    // Keyed by file name, so comparing two maps compares the names, the count and the bytes of the
    // frames.
    std::map<std::string, std::string> frames;
    std::vector<std::int16_t> samples;
};

// Skips the word data and the four-byte length after it, then joins byte pairs, low byte first, up
// to the end of the file: 0x34 0x12 gives 0x1234. The casts to unsigned keep a low byte of 0x80 or
// more from spreading its sign over the high byte. Without a data chunk the result is empty, and
// an odd last byte is dropped.
std::vector<std::int16_t> wav_samples(const std::string& path)
{
    const std::string wav = text_of(path);
    const std::size_t data = wav.find("data");
    std::vector<std::int16_t> samples;
    for (std::size_t at = data == std::string::npos ? wav.size() : data + 8; at + 1 < wav.size(); at += 2)
        samples.push_back(std::int16_t(std::uint8_t(wav[at]) | std::uint8_t(wav[at + 1]) << 8));
    return samples;
}

// Runs the capture program on the kit folder and collects what it wrote. Each call in a test names
// its own output folder, so frames of one run are not taken for another's.
Capture capture_kit(const std::string& settings, const std::vector<std::string>& inputs, const std::string& out)
{
    if (!settings.empty())
        write_text_file("kit/settings.toml", settings);
    else
        unlink("kit/settings.toml");
    std::vector<std::string> args = {"--quiet", "--assets", "kit", "--frames-only", "--seconds", "1.5"};
    for (const std::string& i : inputs)
        args.insert(args.end(), {"--input", i});
    args.push_back(out);
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, args);
    EXPECT_EQ(run.status, 0) << run.err;
    Capture c;
    // A folder that cannot be opened leaves the frames empty. The prefix test passes over the dot
    // entries and the soundtrack, and the map makes the order of readdir irrelevant.
    if (DIR* dir = opendir(out.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind("frame-", 0) == 0)
                c.frames[e->d_name] = text_of(out + "/" + e->d_name);
        closedir(dir);
    }
    c.samples = wav_samples(out + "/soundtrack.wav");
    return c;
}

// The sum is kept in double because two samples of -32768 already add up to 2^31, too much for a
// 32-bit int. For 3 and -4 the result is the root of 12.5, about 3.54; no samples give 0 instead
// of a division by zero.
double rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// Repeats the start value and steering checks through the separate capture program, so its options
// and its own path to the settings are covered too.
TEST(CaptureAssets, HonoursTheStartValuesAndTheSteering)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::vector<std::string> left3 = {"0:key:left", "0:key:left", "0:key:left"};
    const Capture plain = capture_kit("", {}, "plain");
    const Capture by_inputs = capture_kit("", left3, "inputs");
    const Capture by_settings = capture_kit("[start]\nscroll_speed = 5\n", {}, "settings");
    const Capture unsteered =
        capture_kit("[viewer]\nsteer = false\n", {"0:key:left", "0-60:key:up", "9:mouse:300"}, "unsteered");
    // 1.5 seconds make 90 frames. The count also rules out the equalities below holding between
    // empty maps.
    ASSERT_EQ(plain.frames.size(), 90u);
    EXPECT_NE(by_inputs.frames, plain.frames);
    EXPECT_EQ(by_settings.frames, by_inputs.frames);
    EXPECT_EQ(unsteered.frames, plain.frames);
}

// A gain must change loudness and not length, so the sample counts are compared first. At -6 dB
// the amplitude falls to about 0.501 of what it was: an RMS of 1000 becomes roughly 501, and 20
// times the logarithm of that ratio gives -6 again.
TEST(CaptureAssets, PlaysTheSoundtrackAtItsGain)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const Capture plain = capture_kit("", {}, "plain");
    const Capture quieter = capture_kit("[music]\ngain_db = -6\n", {}, "quieter");
    ASSERT_EQ(quieter.samples.size(), plain.samples.size());
    // Also keeps the division below away from zero.
    ASSERT_GT(rms(plain.samples), 100.0) << "the soundtrack must be audible for the ratio to mean anything";
    const double decibels = 20.0 * std::log10(rms(quieter.samples) / rms(plain.samples));
    std::printf("gain_db = -6: the soundtrack's RMS moved %.3f dB\n", decibels);
    EXPECT_NEAR(decibels, -6.0, 0.5);
}

}   // namespace
