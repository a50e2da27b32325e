// score.cpp -- the song in A minor: intro, theme, B section, variation, bridge, theme again.
//
// Every pattern is four bars of sixteen rows at speed 6 / 140 BPM. Parts are written as one token
// per row: a note ("A4", "C#5"), "." to let the previous note ring, "^" for key off.
#include "score.h"

#include <sstream>
#include <vector>

#include "instruments.h"

namespace {

// Turns note strings, rhythm strings and chord tables into the finished module. Each section
// function makes a new pattern and hands it to the write_ helpers, which fill one channel each, or
// three for the drums. The pattern is all the helpers share, and only the echo and the harmony
// read what another helper wrote, so the lead has to be in place before them. Progressions and
// part strings are built at program start, so make_song must not be called from another file's
// static initializer.
constexpr int channel_count = 8;
constexpr int bar_rows = 16;
constexpr int pattern_rows = 64;
// The XM key-off value, one above the format's highest playable note, 96.
constexpr int key_off = 97;

// Column indexes for cell_at, so they have to stay below channel_count. The shadow channel takes
// either the echo or the harmony; both write the same cells, so a pattern uses one of them.
enum Channel { lead = 0, shadow = 1, arps = 2, bass = 3, pad = 4, kick = 5, snare = 6, hats = 7 };

// The XM volume column stores "set volume" as 0x10 to 0x50, so volume has to lie in 0 to 64; 64
// becomes 0x50.
std::uint8_t volume_byte(int volume) { return static_cast<std::uint8_t>(0x10 + volume); }

// The names are parsed by note_number when a pattern is written. In arp the high digit is the
// third and the low digit the fifth, both counted from arp_root: 0x37 on A3 cycles A3, C4 and E4.
struct Chord {
    const char* bass_root;   // e.g. "A2"
    const char* arp_root;    // e.g. "A3"
    int arp;                 // 0xy: semitones of the other two chord notes
};

// 0x37 is a minor triad, 0x47 a major one. The arpeggio root lies one octave above the bass root,
// except in the two E chords, where it lies two.
const Chord a_minor{"A2", "A3", 0x37};
const Chord f_major{"F2", "F3", 0x47};
const Chord c_major{"C3", "C4", 0x47};
const Chord g_major{"G2", "G3", 0x47};
const Chord d_minor{"D3", "D4", 0x37};
const Chord e_minor{"E2", "E4", 0x37};
const Chord e_major{"E2", "E4", 0x47};

using Progression = std::vector<Chord>;   // one chord a bar

// Shared by the intro, both themes and both variations, so a change here alters five patterns, and
// pad_verse has to be rewritten to match.
const Progression verse{a_minor, f_major, c_major, g_major};
const Progression chorus_rise{f_major, g_major, e_minor, a_minor};
// The two turns end on E major, whose G# leads into the A minor that opens the pattern played
// next.
const Progression chorus_turn{f_major, g_major, a_minor, e_major};
const Progression bridge_rise{d_minor, e_minor, f_major, g_major};
const Progression bridge_turn{d_minor, e_minor, f_major, e_major};

std::vector<std::string> tokens_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Writes a melodic part; volume 0 leaves the instrument's own volume.
void write_part(Pattern& pattern, int channel, int instrument, const std::string& line, int volume = 0)
{
    const std::vector<std::string> tokens = tokens_of(line);
    // Tokens beyond the last row are dropped, and a short line leaves the remaining rows as they
    // were.
    for (int row = 0; row < static_cast<int>(tokens.size()) && row < pattern.rows; ++row) {
        Cell& cell = cell_at(pattern, row, channel);
        // A key off gets no instrument. For "." note_number returns 0, because the name is shorter
        // than two characters, so the cell is left alone and the previous note rings on.
        if (tokens[row] == "^") {
            cell.note = key_off;
        } else if (const int note = note_number(tokens[row])) {
            cell.note = static_cast<std::uint8_t>(note);
            cell.instrument = static_cast<std::uint8_t>(instrument);
            if (volume)
                cell.volume = volume_byte(volume);
        }
    }
}

// The lead again, `delay` rows late and quieter on a thinner pulse: the classic tracker echo.
void write_echo(Pattern& pattern, int delay, int volume)
{
    // With delay 3, a lead note on row 0 is echoed on row 3. The first `delay` rows of the shadow
    // channel are not written, and lead notes in the last `delay` rows get no echo, as it would
    // fall in the next pattern.
    for (int row = pattern.rows - 1; row >= delay; --row) {
        const Cell& source = cell_at(pattern, row - delay, lead);
        Cell& echo = cell_at(pattern, row, shadow);
        if (!source.note)
            continue;
        echo.note = source.note;
        // The key off is passed on too, so the echo ends as late as it began; instrument and
        // volume belong to real notes.
        if (source.note != key_off) {
            echo.instrument = pulse_12;
            echo.volume = volume_byte(volume);
        }
    }
}

// A natural minor scale step down twice from the note, or a major third under a raised G#.
int third_below(int note)
{
    static const int scale[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G as pitch classes
    // Note numbers start at 1 for a C, so taking 1 away makes C pitch class 0.
    const int pitch = (note - 1) % 12;
    for (int i = 0; i < 7; ++i) {
        if (scale[i] != pitch)
            continue;
        // Five places forward in a cycle of seven is two steps back. For C5, note 61, the pitch is
        // 0 at index 2, so lower is scale[0], 9 for A. The distance is (0 - 9 + 12) % 12 = 3,
        // which gives 58, A4; adding 12 keeps the value positive when the third crosses a C.
        const int lower = scale[(i + 5) % 7];
        return note - ((pitch - lower + 12) % 12);
    }
    // Only pitches outside the scale get here: G#4, note 57, gives 53, which is E4.
    return note - 4;
}

// The lead doubled a diatonic third lower on the thin pulse, for the variation.
void write_harmony(Pattern& pattern, int volume)
{
    for (int row = 0; row < pattern.rows; ++row) {
        const Cell& source = cell_at(pattern, row, lead);
        Cell& voice = cell_at(pattern, row, shadow);
        if (!source.note)
            continue;
        // The voices move row for row, so the harmony has to stop where the lead stops; a key off
        // has no third below it.
        if (source.note == key_off) {
            voice.note = key_off;
            continue;
        }
        voice.note = static_cast<std::uint8_t>(third_below(source.note));
        voice.instrument = pulse_12;
        voice.volume = volume_byte(volume);
    }
}

// Chords as arpeggios: "x" strikes the chord's root, and every row carries the 0xy effect so
// the three notes keep cycling between strikes.
void write_arps(Pattern& pattern, const Progression& chords, const std::string& rhythm)
{
    for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
        // The same rhythm string serves each bar and is read at every step, so it needs sixteen
        // characters.
        for (int step = 0; step < bar_rows; ++step) {
            Cell& cell = cell_at(pattern, bar * bar_rows + step, arps);
            // XM plays effect 0 with a nonzero parameter as an arpeggio, so setting param is
            // enough while the cell's effect is 0. At six ticks a row the three notes go round
            // twice.
            cell.param = static_cast<std::uint8_t>(chords[bar].arp);
            if (rhythm[step] != 'x')
                continue;
            cell.note = static_cast<std::uint8_t>(note_number(chords[bar].arp_root));
            cell.instrument = pulse_50;
        }
    }
}

// Bass from each bar's root: R root, O octave up, F fifth up, ^ key off, . hold.
void write_bass(Pattern& pattern, const Progression& chords, const std::vector<std::string>& bars)
{
    for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
        // A single rhythm repeats in each bar, while four give every bar its own. The vector must
        // not be empty, since its size is the divisor.
        const std::string& rhythm = bars[bar % bars.size()];
        const int root = note_number(chords[bar].bass_root);
        for (int step = 0; step < bar_rows; ++step) {
            Cell& cell = cell_at(pattern, bar * bar_rows + step, bass);
            const char symbol = rhythm[step];
            if (symbol == '^')
                cell.note = key_off;
            // A key off passes through here as well and is skipped like a hold, so it gets neither
            // pitch nor instrument.
            if (symbol != 'R' && symbol != 'O' && symbol != 'F')
                continue;
            // From A2, note 34, O writes 46 (A3) and F writes 41 (E3).
            const int offset = symbol == 'O' ? 12 : symbol == 'F' ? 7 : 0;
            cell.note = static_cast<std::uint8_t>(root + offset);
            cell.instrument = triangle_bass;
        }
    }
}

// One bar of drums: a row each, one line per drum channel.
struct DrumBar {
    const char* kick;
    const char* snare;
    const char* hats;
};

// Each string needs sixteen characters, one a row, using the symbols in drum_hits. The two fills
// drop the hats in the later rows while the snare gets busier.
const DrumBar groove{"k.......k.k.....", "....s.......s...", "h.h.h.h.h.h.h.o."};
const DrumBar groove_fill{"k.......k.......", "....s.....s.srss", "h.h.h.h.h.h....."};
const DrumBar busy{"k.....k...k.....", "....s.......s..r", "hchchchchchchcoc"};
const DrumBar busy_fill{"k.....k...k.k...", "....s...s.s.ssss", "hchchchch......."};
const DrumBar hats_only{"................", "................", "h.h.h.h.h.h.h.h."};
const DrumBar hats_kick{"k.......k.......", "................", "h.h.h.h.h.h.h.o."};
const DrumBar sparse{"k.........k.....", "................", "....c.......c..."};
const DrumBar pulse_on_beats{"k...k...k...k...", "................", "..h...h...h...h."};

struct DrumHit {
    char symbol;
    int instrument;
    int volume;
};

// One drum can have strong and soft strokes under different symbols: s and r both play the snare,
// at 60 and 30. A character without an entry, such as ".", writes nothing.
const DrumHit drum_hits[] = {
    {'k', kick_drum, 64}, {'s', snare_drum, 60}, {'r', snare_drum, 30},
    {'h', closed_hat, 42}, {'c', closed_hat, 24}, {'o', open_hat, 36},
};

void write_drum_line(Pattern& pattern, int channel, int bar, const char* line)
{
    for (int step = 0; step < bar_rows; ++step) {
        for (const DrumHit& hit : drum_hits) {
            if (hit.symbol != line[step])
                continue;
            Cell& cell = cell_at(pattern, bar * bar_rows + step, channel);
            // All strokes share one pitch; the instrument and the volume are what tell them apart.
            cell.note = static_cast<std::uint8_t>(note_number("C4"));
            cell.instrument = static_cast<std::uint8_t>(hit.instrument);
            cell.volume = volume_byte(hit.volume);
        }
    }
}

void write_drums(Pattern& pattern, const std::vector<DrumBar>& bars)
{
    for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar) {
        write_drum_line(pattern, kick, bar, bars[bar].kick);
        write_drum_line(pattern, snare, bar, bars[bar].snare);
        write_drum_line(pattern, hats, bar, bars[bar].hats);
    }
}

// A snare roll that swells from `from` to `to` volume, hitting every `every` rows.
void write_roll(Pattern& pattern, int bar, int every, int from, int to)
{
    const int hits = bar_rows / every;
    for (int i = 0; i < hits; ++i) {
        Cell& cell = cell_at(pattern, bar * bar_rows + i * every, snare);
        cell.note = static_cast<std::uint8_t>(note_number("C4"));
        cell.instrument = snare_drum;
        // With every 2 there are 8 hits, and 14 to 36 runs 14, 17, 20 and so on, reaching exactly
        // 36 when i is hits - 1. `every` has to be 8 or less, because a single hit would make the
        // divisor zero.
        cell.volume = volume_byte(from + (to - from) * i / (hits - 1));
    }
}

// The joining space keeps one bar's last token apart from the next bar's first. Each bar needs
// sixteen tokens; with one missing, all later bars would start a row early.
std::string bars(const char* one, const char* two, const char* three, const char* four)
{
    return std::string(one) + " " + two + " " + three + " " + four;
}

const std::vector<std::string> bass_octaves{"R.O.R.O.R.O.R.O."};
const std::vector<std::string> bass_bounce{"R..R..O.R..R..O."};
const std::vector<std::string> bass_gallop{"R.ORR.ORR.ORF.O."};
const std::vector<std::string> bass_long{"R.............^."};
// Four entries, one per bar: two bars of held roots, then two in the bass_bounce rhythm.
const std::vector<std::string> bass_intro{"R...............", "R...............", "R..R..O.R..R..O.",
                                          "R..R..O.R..R..O."};

// Strike rhythms for write_arps. The arpeggio effect runs on between strikes, so even `held`, with
// one strike a bar, keeps moving.
const char* const strum = "x.....x.x.....x.";
const char* const steady = "x...x...x...x...";
const char* const held = "x...............";

// The lead, shadow and pad channels get nothing here. The drums enter in layers: hats, then the
// kick, then the snare in the third bar.
Pattern intro()
{
    Pattern p = make_pattern(pattern_rows, channel_count);
    write_arps(p, verse, steady);
    write_bass(p, verse, bass_intro);
    write_drums(p, {hats_only, hats_kick, groove, groove_fill});
    return p;
}

// The theme's first half: a 3-3-2 rise in each bar, falling back at the end of the phrase.
const std::string theme_call = bars("A4 . . E4 . . A4 . B4 . C5 . B4 . A4 .",
                                    "C5 . . A4 . . F4 . A4 . C5 . F5 . E5 .",
                                    "E5 . . C5 . . G4 . C5 . E5 . G5 . F5 .",
                                    "D5 . . . . . B4 . . . G4 . A4 . B4 .");

// Its answer climbs higher and comes to rest on G.
const std::string theme_answer = bars("A4 . . E4 . . A4 . B4 . C5 . D5 . E5 .",
                                      "F5 . . E5 . . C5 . . . A4 . C5 . . .",
                                      "G5 . . E5 . . C5 . D5 . E5 . G5 . E5 .",
                                      "D5 . . . . . . . B4 . C5 . B4 . G4 .");

// The theme again with sixteenth-note turns in place of held notes.
const std::string varied_call = bars("A4 . . E4 . . A4 . B4 . C5 D5 C5 B4 A4 .",
                                     "C5 . . A4 . . F4 . A4 C5 F5 . A5 . G5 F5",
                                     "E5 . . C5 . . G4 . C5 . E5 . G5 A5 G5 F5",
                                     "D5 . . G5 . . D5 . B4 . G4 . A4 B4 C5 D5");

// The key off on row 62 silences the lead and, through write_harmony, the voice under it before
// the next pattern.
const std::string varied_answer = bars("E5 . . A4 . . E5 . F5 E5 D5 . C5 D5 E5 .",
                                       "F5 . . E5 . . C5 . A4 . C5 . F5 . A5 .",
                                       "G5 . . E5 . . C5 . D5 . E5 . G5 A5 G5 E5",
                                       "D5 . . . . . C5 . B4 . C5 . D5 . ^ .");

const std::string chorus_first = bars("C5 . . . . . A4 . C5 . . . F5 . . .",
                                      "D5 . . . . . B4 . D5 . . . G5 . . .",
                                      "G5 . . . E5 . . . B4 . . . E5 . G5 .",
                                      "A5 . . . . . . . G5 . . . E5 . . .");

// The closing G#4 is the third of the E major that ends chorus_turn; over an E minor chord it
// would clash.
const std::string chorus_second = bars("F5 . . . E5 . . . C5 . . . A4 . C5 .",
                                       "D5 . . . C5 . . . B4 . . . G4 . B4 .",
                                       "C5 . . . B4 . . . A4 . . . C5 . E5 .",
                                       "E5 . . . . . . . D5 . . . B4 . G#4 .");

const std::string bridge_first = bars("F5 . . . . . . . E5 . . . D5 . . .",
                                      "E5 . . . . . . . . . . . B4 . . .",
                                      "C5 . . . . . . . A4 . . . C5 . . .",
                                      "D5 . . . . . . . . . . . . . ^ .");

// The key off falls on row 60, so its echo three rows later still fits on row 63, the pattern's
// last.
const std::string bridge_second = bars("A5 . . . . . . . G5 . . . F5 . . .",
                                       "G5 . . . . . . . E5 . . . B4 . . .",
                                       "C5 . . . A4 . . . F5 . . . E5 . . .",
                                       "E5 . . . . . . . . . . . ^ . . .");

// Long chord tones under the B section, the variation and the bridge.
const std::string pad_chorus_first = bars("A4 . . . . . . . C5 . . . . . . .",
                                          "B4 . . . . . . . D5 . . . . . . .",
                                          "B4 . . . . . . . G4 . . . . . . .",
                                          "C5 . . . . . . . E4 . . . . . . .");
// Two chord tones a bar, taken from chorus_turn, so the chords and this line have to be changed
// together.
const std::string pad_chorus_second = bars("A4 . . . . . . . C5 . . . . . . .",
                                           "B4 . . . . . . . D5 . . . . . . .",
                                           "C5 . . . . . . . E5 . . . . . . .",
                                           "B4 . . . . . . . G#4 . . . . . . .");
const std::string pad_verse = bars("C5 . . . . . . . E5 . . . . . . .",
                                   "A4 . . . . . . . C5 . . . . . . .",
                                   "G4 . . . . . . . E4 . . . . . . .",
                                   "B4 . . . . . . . D5 . . . . . . .");
const std::string pad_bridge_first = bars("F4 . . . . . . . A4 . . . . . . .",
                                          "G4 . . . . . . . B4 . . . . . . .",
                                          "A4 . . . . . . . C5 . . . . . . .",
                                          "B4 . . . . . . . D5 . . . . . . .");
const std::string pad_bridge_second = bars("A4 . . . . . . . F4 . . . . . . .",
                                           "B4 . . . . . . . G4 . . . . . . .",
                                           "C5 . . . . . . . A4 . . . . . . .",
                                           "B4 . . . . . . . G#4 . . . . . . .");

// The two theme patterns differ only in melody; chords, bass and drums are fixed here.
Pattern theme(const std::string& melody)
{
    Pattern p = make_pattern(pattern_rows, channel_count);
    write_part(p, lead, pulse_25, melody);
    write_echo(p, 3, 22);
    write_part(p, pad, saw_pad, "^");   // the pad rests here, whatever came before
    write_arps(p, verse, steady);
    write_bass(p, verse, bass_octaves);
    write_drums(p, {groove, groove, groove, groove_fill});
    return p;
}

// `last` changes just the fourth bar's drums, giving the second chorus the denser fill.
Pattern chorus(const std::string& melody, const std::string& pad_line, const Progression& chords,
               bool last)
{
    Pattern p = make_pattern(pattern_rows, channel_count);
    write_part(p, lead, pulse_25, melody);
    write_echo(p, 3, 22);
    write_part(p, pad, saw_pad, pad_line);
    write_arps(p, chords, strum);
    write_bass(p, chords, bass_bounce);
    write_drums(p, {groove, groove, groove, last ? busy_fill : groove_fill});
    return p;
}

// The harmony takes the shadow channel in place of the echo, and bass and drums move to their
// busier rhythms.
Pattern variation(const std::string& melody)
{
    Pattern p = make_pattern(pattern_rows, channel_count);
    write_part(p, lead, pulse_25, melody);
    write_harmony(p, 30);
    write_part(p, pad, saw_pad, pad_verse);
    write_arps(p, verse, strum);
    write_bass(p, verse, bass_gallop);
    write_drums(p, {busy, busy, busy, busy_fill});
    return p;
}

Pattern bridge(const std::string& melody, const std::string& pad_line, const Progression& chords,
               bool build)
{
    Pattern p = make_pattern(pattern_rows, channel_count);
    write_part(p, lead, pulse_25, melody);
    write_echo(p, 3, 18);
    write_part(p, pad, saw_pad, pad_line);
    write_arps(p, chords, held);
    // The quiet form returns from this branch, so a part added below it is heard only in the
    // build.
    if (!build) {
        write_bass(p, chords, bass_long);
        write_drums(p, {sparse, sparse, sparse, sparse});
        return p;
    }
    // The bass strikes 2, 2, 4 and then 8 times a bar to build tension.
    write_bass(p, chords, {"R.......R.......", "R.......R.......", "R...R...R...R...", "R.R.R.R.R.R.R.R."});
    write_drums(p, {pulse_on_beats, pulse_on_beats, pulse_on_beats, {"k...k...k...k...", "................", "................"}});
    // Bars count from 0, so the rolls fill rows 32 to 63, where the drum lines above leave the
    // snare blank. The second roll starts at 30, just under the 36 that ended the first, and hits
    // twice as often.
    write_roll(p, 2, 2, 14, 36);
    write_roll(p, 3, 1, 30, 60);
    return p;
}

}  // namespace

int note_number(const std::string& name)
{
    static const char letters[] = "C D EF G A B";   // semitone index of each letter
    if (name.size() < 2)
        return 0;
    int semitone = -1;
    for (int i = 0; i < 12; ++i)
        if (letters[i] == name[0])
            semitone = i;
    if (semitone < 0)
        return 0;
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    }
    // The name has to end in exactly one octave digit, so "A44" and "A8" give 0. The length is
    // tested first, which keeps a name such as "A#" from being read past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '7')
        return 0;
    // A4 is 4 * 12 + 9 + 1 = 58. The added 1 makes C0 note 1 and leaves 0 free to mean no note.
    return (name[at] - '0') * 12 + semitone + 1;
}

Module make_song()
{
    Module song;
    song.name = "chip huora";
    song.channels = channel_count;
    // Ticks per row. A tick lasts 2.5 / bpm seconds, so a row takes about 0.107 s and a pattern
    // about 6.9 s.
    song.tempo = 6;
    song.bpm = 140;
    song.instruments = make_instruments();
    // song.orders picks patterns by their position in this list, so inserting one means
    // renumbering the orders after it.
    song.patterns = {
        intro(),                                                          // 0
        theme(theme_call),                                                // 1
        theme(theme_answer),                                              // 2
        chorus(chorus_first, pad_chorus_first, chorus_rise, false),       // 3
        chorus(chorus_second, pad_chorus_second, chorus_turn, true),      // 4
        variation(varied_call),                                           // 5
        variation(varied_answer),                                         // 6
        bridge(bridge_first, pad_bridge_first, bridge_rise, false),       // 7
        bridge(bridge_second, pad_bridge_second, bridge_turn, true),      // 8
    };
    // The B section ends on E, which leads back into the theme at order 1: the loop point.
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
    // An index into orders, not a pattern number: the intro is heard once, and each later pass
    // plays the other 12 entries.
    song.restart = 1;
    return song;
}
