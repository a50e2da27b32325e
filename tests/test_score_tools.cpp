// test_score_tools.cpp -- the composer's score writers: what a part's tokens put into the cells,
// the echo and the harmony, and the refusal of anything that would run past its pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "instruments.h"
#include "score_tools.h"
#include "song.h"

namespace {

// Two bars of 16 rows, so bar index 2, or the third chord of a progression, would start at row 32,
// just past the end.
constexpr int rows = 32;
constexpr int channels = 4;

// Cells lie row by row: row 3, channel 1 is index 3 * 4 + 1 = 13. Nothing checks the index, so
// callers keep both numbers in range.
const Cell& at(const Pattern& pattern, int row, int channel)
{
    return pattern.cells[static_cast<std::size_t>(row * pattern.channels + channel)];
}

std::string repeat(const std::string& token, int count)
{
    std::string line;
    for (int i = 0; i < count; ++i)
        line += token + " ";
    return line;
}

TEST(NoteNumber, NamesAndNonsense)
{
    // Twelve numbers to an octave, counted from 1: C4 is 4 * 12 + 1 = 49 and A4, nine semitones
    // up, is 58. Zero stays free for "no note".
    EXPECT_EQ(note_number("C4"), 49);
    EXPECT_EQ(note_number("A4"), 58);
    EXPECT_EQ(note_number("C#5"), 62);
    EXPECT_EQ(note_number("C0"), 1);
    EXPECT_EQ(note_number("B7"), 96);
    for (const char* bad : {"", "C", "H4", "C8", "C#", "Cb4", "c4", "C44"})
        EXPECT_EQ(note_number(bad), 0) << bad;
}

TEST(WritePart, NotesHoldsKeyOffVibratoAndGlide)
{
    Pattern p = make_pattern(rows, channels);
    // One token fills one row: the key off lands on row 2, the vibrato note on 3, the glide on 6,
    // G4 on 8. Channel 1 plays instrument 5, with volume 40, vibrato 0x25 and glide 0x10.
    write_part(p, {1, 5}, "A4 . ^ C5~ . . E5/ . G4", {40, 0x25, 0x10});
    EXPECT_EQ(at(p, 0, 1).note, note_number("A4"));
    EXPECT_EQ(at(p, 0, 1).instrument, 5);
    EXPECT_EQ(at(p, 0, 1).volume, 0x10 + 40);
    EXPECT_EQ(at(p, 0, 1).effect, 0);
    EXPECT_EQ(at(p, 1, 1).note, 0) << "a hold writes no note";
    EXPECT_EQ(at(p, 2, 1).note, key_off);
    EXPECT_EQ(at(p, 2, 1).instrument, 0);
    // Vibrato on the note and on each hold after it, the holds with 00 to go on with the same.
    EXPECT_EQ(at(p, 3, 1).effect, 4);
    EXPECT_EQ(at(p, 3, 1).param, 0x25);
    for (int row : {4, 5}) {
        EXPECT_EQ(at(p, row, 1).effect, 4) << row;
        EXPECT_EQ(at(p, row, 1).param, 0) << row;
    }
    // A glide keeps the ringing note: no instrument, so nothing restrikes.
    EXPECT_EQ(at(p, 6, 1).note, note_number("E5"));
    EXPECT_EQ(at(p, 6, 1).instrument, 0);
    EXPECT_EQ(at(p, 6, 1).effect, 3);
    EXPECT_EQ(at(p, 6, 1).param, 0x10);
    // Row 7 is a hold; the slide acts on rows that carry it, so it has to be repeated there.
    EXPECT_EQ(at(p, 7, 1).effect, 3);
    EXPECT_EQ(at(p, 8, 1).effect, 0) << "a new note ends the glide";
    EXPECT_EQ(at(p, 8, 1).instrument, 5);
    for (int channel : {0, 2, 3})
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(at(p, row, channel).note, 0) << "other channels stay empty";
}

TEST(WritePart, EchoAndHarmonyFollowTheirSource)
{
    Pattern p = make_pattern(rows, channels);
    write_part(p, {0, 2}, "A4 . C5 . E5~ . ^");
    // The echo reads the cells of channel 0, so the part must be written first. Three rows late,
    // A4 moves from row 0 to 3, E5 from 4 to 7 and the key off from 6 to 9.
    write_echo(p, 0, {1, 1}, 3, 20);
    EXPECT_EQ(at(p, 3, 1).note, note_number("A4"));
    EXPECT_EQ(at(p, 3, 1).instrument, 1);
    EXPECT_EQ(at(p, 3, 1).volume, 0x10 + 20);
    EXPECT_EQ(at(p, 7, 1).note, note_number("E5"));
    EXPECT_EQ(at(p, 7, 1).effect, 4) << "the echo keeps the vibrato";
    EXPECT_EQ(at(p, 9, 1).note, key_off);
    EXPECT_EQ(at(p, 0, 1).note, 0);

    Pattern h = make_pattern(rows, channels);
    write_part(h, {0, 2}, "A4 C5 E5 G#4 ^");
    write_harmony(h, 0, {2, 1}, 30);
    // In numbers A4 goes from 58 to 54 but C5 from 61 to 58, so no fixed interval would pass.
    const char* thirds[] = {"F4", "A4", "C5", "E4"};   // diatonic in A minor; under G# a major third
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(at(h, row, 2).note, note_number(thirds[row])) << row;
    EXPECT_EQ(at(h, 4, 2).note, key_off);
}

TEST(WritePart, InstrumentTurnsGoToStruckNotesOnly)
{
    Pattern p = make_pattern(rows, channels);
    write_part(p, {1, 2}, "A4 . C5 E5/ ^ G4 A4 B4");
    // A control: if the turns ignored the channel, the C5 on row 1 here would change to 10.
    write_part(p, {2, 2}, "A4 C5");
    // Three instruments serve five strikes, so the list starts again: the fourth strike, on row 6,
    // gets 2.
    write_instrument_turns(p, 1, {2, 10, 11});
    // Rows 0, 2, 5, 6 and 7 strike; the glide and the key off neither take a turn nor get one.
    const int struck[][2] = {{0, 2}, {2, 10}, {5, 11}, {6, 2}, {7, 10}};
    for (const auto& [row, instrument] : struck)
        EXPECT_EQ(at(p, row, 1).instrument, instrument) << row;
    for (int row : {1, 3, 4})
        EXPECT_EQ(at(p, row, 1).instrument, 0) << row;
    EXPECT_EQ(at(p, 1, 2).instrument, 2) << "another channel keeps its own";
}

TEST(WriteChords, ArpsBassAndDrumsFillTheirBars)
{
    Pattern p = make_pattern(rows, channels);
    // Bass root, arpeggio root, then the semitones added in turn, one per hex digit: 0x37 makes A
    // minor, 0x47 F major.
    const Progression chords{{"A2", "A3", 0x37}, {"F2", "F3", 0x47}};
    write_arps(p, {0, 3}, chords, "x.......x.......");
    // One rhythm serves both bars. The second bar turns R into F2 (30), O into F3 (42) and F, the
    // fifth, into C3 (30 + 7 = 37).
    write_bass(p, {1, 4}, chords, {"R...O...F...^..."});
    EXPECT_EQ(at(p, 0, 0).note, note_number("A3"));
    EXPECT_EQ(at(p, 5, 0).param, 0x37) << "every row keeps cycling the chord";
    EXPECT_EQ(at(p, 16, 0).note, note_number("F3"));
    EXPECT_EQ(at(p, 31, 0).param, 0x47);
    EXPECT_EQ(at(p, 16, 1).note, note_number("F2"));
    EXPECT_EQ(at(p, 20, 1).note, note_number("F3"));
    EXPECT_EQ(at(p, 24, 1).note, note_number("C3"));
    EXPECT_EQ(at(p, 28, 1).note, key_off);

    // The three strings of a bar go to channels 0, 1 and 2, and a letter picks instrument and
    // volume: 'k' is instrument 6 at 64.
    const DrumKit kit{0, 1, 2, {{'k', 6, 64}, {'h', 8, 30}}};
    Pattern d = make_pattern(rows, channels);
    write_drums(d, kit, {{"k.......k.......", "................", "h.h.h.h.h.h.h.h."}});
    EXPECT_EQ(at(d, 8, 0).instrument, 6);
    EXPECT_EQ(at(d, 8, 0).volume, 0x10 + 64);
    EXPECT_EQ(at(d, 2, 2).instrument, 8);
    EXPECT_EQ(at(d, 2, 1).note, 0);
    EXPECT_EQ(at(d, 16, 0).note, 0) << "one bar written, one bar left alone";

    write_roll(d, {1, 7}, 1, 4, 10, 40);
    EXPECT_EQ(at(d, 16, 1).volume, 0x10 + 10);
    EXPECT_EQ(at(d, 28, 1).volume, 0x10 + 40);
    // Both end rows take part, so row 2 gets 40 * 2 / 4 = 20. Volume 0 is stored as 0x10, because
    // a volume byte of 0 would set nothing.
    write_volume_ramp(d, 3, 0, 4, 0, 40);
    EXPECT_EQ(at(d, 0, 3).volume, 0x10);
    EXPECT_EQ(at(d, 2, 3).volume, 0x10 + 20);
    EXPECT_EQ(at(d, 4, 3).volume, 0x10 + 40);
}

// Every writer, handed a line that ends past the pattern or a channel it lacks, refuses it and
// leaves the pattern as it was.
struct Misfit {
    // Becomes the test's name, so it must be unique and keep to letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and reach the sizes and bars
    // as namespace constants.
    void (*write)(Pattern&);
};

void PrintTo(const Misfit& misfit, std::ostream* out) { *out << misfit.name; }

const Progression three_bars{{"A2", "A3", 0x37}, {"F2", "F3", 0x47}, {"C3", "C4", 0x47}};
const DrumBar empty_bar{"................", "................", "................"};

const Misfit misfits[] = {
    {"PartOneRowTooLong",
     [](Pattern& p) {
         write_part(p, {0, 1}, repeat("A4", rows + 1));
     }},
    {"PartOnAMissingChannel",
     [](Pattern& p) {
         write_part(p, {channels, 1}, "A4");
     }},
    {"PartWithANonsenseToken",
     [](Pattern& p) {
         // The bad token follows a good one: a writer that stored cells while reading would leave
         // A4 on row 0.
         write_part(p, {0, 1}, "A4 . H4");
     }},
    {"EchoFromAMissingChannel",
     [](Pattern& p) {
         write_echo(p, -1, {1, 1}, 3, 20);
     }},
    {"EchoLongerThanThePattern",
     [](Pattern& p) {
         // Channel 0 is empty, so the delay itself must be refused rather than a note it pushes
         // out.
         write_echo(p, 0, {1, 1}, rows + 1, 20);
     }},
    {"HarmonyOnAMissingChannel",
     [](Pattern& p) {
         write_harmony(p, 0, {channels, 1}, 20);
     }},
    {"ArpsThreeBarsInTwo",
     [](Pattern& p) {
         write_arps(p, {0, 1}, three_bars, "x...............");
     }},
    {"ArpRhythmNotABar",
     [](Pattern& p) {
         write_arps(p, {0, 1}, {three_bars[0]}, "x...");
     }},
    {"BassThreeBarsInTwo",
     [](Pattern& p) {
         write_bass(p, {0, 1}, three_bars, {"R..............."});
     }},
    {"DrumsThreeBarsInTwo",
     [](Pattern& p) {
         write_drums(p, DrumKit{0, 1, 2, {}}, {empty_bar, empty_bar, empty_bar});
     }},
    {"DrumsOnAMissingChannel",
     [](Pattern& p) {
         write_drums(p, DrumKit{0, 1, channels, {}}, {empty_bar});
     }},
    {"RollInTheThirdBar",
     [](Pattern& p) {
         write_roll(p, {0, 1}, 2, 2, 10, 40);
     }},
    {"TurnsOnAMissingChannel",
     [](Pattern& p) {
         write_instrument_turns(p, channels, {1, 2});
     }},
    {"TurnsOfNoInstrument", [](Pattern& p) { write_instrument_turns(p, 0, {}); }},
    {"VolumeRampPastTheEnd", [](Pattern& p) { write_volume_ramp(p, 0, 20, rows, 0, 64); }},
};

class ScoreMisfit : public testing::TestWithParam<Misfit> {};

TEST_P(ScoreMisfit, IsRefusedAndWritesNothing)
{
    Pattern p = make_pattern(rows, channels);
    EXPECT_THROW(GetParam().write(p), ScoreError);
    // The cells of a new pattern are zeros, so a set field means a writer wrote before it had
    // finished checking.
    for (const Cell& cell : p.cells)
        ASSERT_TRUE(!cell.note && !cell.instrument && !cell.volume && !cell.effect && !cell.param);
}

INSTANTIATE_TEST_SUITE_P(Writers, ScoreMisfit, testing::ValuesIn(misfits),
                         [](const auto& info) { return std::string(info.param.name); });

// The song itself: every part fits, and composing twice gives the same bytes.
TEST(Song, ComposesTheSameModuleEveryTime)
{
    const std::vector<std::uint8_t> first = xm_bytes(make_song());
    EXPECT_EQ(first, xm_bytes(make_song()));
    const Module song = make_song();
    EXPECT_EQ(song.name, "copperline");
    for (int order : song.orders)
        ASSERT_LT(order, static_cast<int>(song.patterns.size()));
    EXPECT_LT(song.restart, static_cast<int>(song.orders.size()));
}

std::vector<Cell> lead_line(const Pattern& pattern)
{
    std::vector<Cell> line;
    for (int row = 0; row < pattern.rows; ++row)
        line.push_back(at(pattern, row, song_lead_channel));
    return line;
}

// Volume and parameter are not compared, so two lines that differ in loudness alone count as the
// same.
bool same_cells(const std::vector<Cell>& a, const std::vector<Cell>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].note != b[i].note || a[i].instrument != b[i].instrument || a[i].effect != b[i].effect)
            return false;
    return a.size() == b.size();
}

// Nothing comes back as a replay: each order plays a pattern of its own, and wherever the lead
// plays, its line differs from every other pattern's. Its pulse width moves, so no lead pattern
// strikes every note with one instrument.
TEST(Song, NoSectionIsAReplayAndTheLeadChangesItsWidth)
{
    const Module song = make_song();
    // Sorting a copy brings equal pattern numbers side by side, where adjacent_find can see them.
    std::vector<int> orders = song.orders;
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(std::adjacent_find(orders.begin(), orders.end()), orders.end()) << "an order plays twice";
    std::vector<std::vector<Cell>> lines;
    for (const Pattern& pattern : song.patterns) {
        std::vector<Cell> line = lead_line(pattern);
        std::vector<int> struck;
        for (const Cell& cell : line)
            if (cell.instrument)
                struck.push_back(cell.instrument);
        // With fewer than two strikes no change of instrument can show, so such a pattern is left
        // out of both checks.
        if (struck.size() < 2)
            continue;   // the lead rests here
        EXPECT_NE(std::count(struck.begin(), struck.end(), struck.front()), std::ptrdiff_t(struck.size()))
            << "one width all through pattern " << lines.size();
        for (const std::vector<Cell>& earlier : lines)
            EXPECT_FALSE(same_cells(line, earlier)) << "a lead line plays twice";
        lines.push_back(line);
    }
    // Guards against an empty pass: if the lead rested everywhere, the checks above would never
    // have run.
    EXPECT_GE(lines.size(), 8u);
}

}   // namespace
