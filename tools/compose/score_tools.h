// score_tools.h -- writing a tracker score into patterns: melodic parts as one token a row,
// chords as arpeggios and bass lines, drum bars, echoes, harmonies, rolls and volume ramps.
// Every writer refuses a line that would run past its pattern's last row or channel: it throws
// ScoreError, naming what did not fit, instead of writing outside the pattern.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "xm_writer.h"

constexpr int bar_rows = 16;
constexpr int key_off = 97;

struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a line goes: its channel and the 1-based instrument its notes strike.
struct Voice {
    int channel;
    int instrument;
};

// The note number of a name such as "A4" or "C#5" (C-4 = 49); 0 for anything else.
int note_number(const std::string& name);

// Four bars of tokens as one line.
std::string bars(const char* one, const char* two, const char* three, const char* four);

// A melodic part, one token a row from row 0: a note ("A4", "C#5") strikes it, "." lets the
// previous note ring, "^" is key off. A note ending in "~" carries vibrato (4xy with
// `vibrato`) on its row and every "." after it; one ending in "/" glides into its pitch from the
// note before (3xx with `glide`) instead of striking. Volume 0 leaves the instrument's own.
struct PartStyle {
    int volume = 0;
    int vibrato = 0x34;
    int glide = 0x18;
};
void write_part(Pattern& pattern, Voice voice, const std::string& line, PartStyle style = {});

// The notes of channel `from` again, `delay` rows late, on `to` at `volume`: the tracker echo.
void write_echo(Pattern& pattern, int from, Voice to, int delay, int volume);

// The notes of channel `from` a diatonic third lower in A minor, on `to` at `volume`.
void write_harmony(Pattern& pattern, int from, Voice to, int volume);

// The notes struck on `channel` take `instruments` in turn, one after another; glides and key offs
// strike nothing and keep their turn. With samples of one wave at several widths, the pulse width
// moves from note to note as on the old sound chips.
void write_instrument_turns(Pattern& pattern, int channel, const std::vector<int>& instruments);

struct Chord {
    const char* bass_root;   // e.g. "A2"
    const char* arp_root;    // e.g. "A3"
    int arp;                 // 0xy: semitones of the other two chord notes
};
using Progression = std::vector<Chord>;   // one chord a bar

// Chords as arpeggios: "x" in the bar's rhythm strikes the chord's root, and every row carries the
// 0xy effect so the three notes keep cycling between strikes.
void write_arps(Pattern& pattern, Voice voice, const Progression& chords, const std::string& rhythm);

// A bass line from each bar's root: R root, O octave up, F fifth up, ^ key off, . hold; the
// rhythms are used in turn, one a bar.
void write_bass(Pattern& pattern, Voice voice, const Progression& chords, const std::vector<std::string>& rhythms);

// One bar of drums: a row each, one line per drum channel; each symbol a hit of the kit.
struct DrumBar {
    const char* kick;
    const char* snare;
    const char* hats;
};
struct DrumHit {
    char symbol;
    int instrument;
    int volume;
};
struct DrumKit {
    int kick_channel, snare_channel, hats_channel;
    std::vector<DrumHit> hits;
};
void write_drums(Pattern& pattern, const DrumKit& kit, const std::vector<DrumBar>& bars);

// A roll on one bar, a hit every `every` rows, swelling from volume `from` to `to`.
void write_roll(Pattern& pattern, Voice voice, int bar, int every, int from, int to);

// The channel's volume set on every row from `first` to `last`, rising or falling evenly from
// `from` to `to`: a fade that needs no effect memory.
void write_volume_ramp(Pattern& pattern, int channel, int first, int last, int from, int to);
