// song.cpp -- "copperline" in A minor. Intro, theme, B section, variation; then a breakdown where
// the drums and the bass drop out and the pad carries the chords alone with its echo, a build back
// (the arpeggio swelling, a snare roll), the theme again at full strength and the B section, which
// ends on E and leads back into the theme: the loop point.
#include "song.h"

#include <vector>

#include "instruments.h"
#include "score_tools.h"

namespace {

constexpr int channel_count = 8;
constexpr int pattern_rows = 64;

enum Channel { lead = 0, shadow = 1, arps = 2, bass = 3, pad = 4, kick = 5, snare = 6, hats = 7 };

const Voice lead_voice{lead, pulse_25};
const Voice echo_voice{shadow, pulse_12};
const Voice arp_voice{arps, pulse_50};
const Voice bass_voice{bass, triangle_bass};
const Voice pad_voice{pad, saw_pad};
const Voice pad_echo_voice{shadow, saw_pad};
const Voice roll_voice{snare, snare_drum};

const DrumKit kit{kick, snare, hats,
                  {{'k', kick_drum, 64}, {'s', snare_drum, 60}, {'r', snare_drum, 30},
                   {'h', closed_hat, 42}, {'c', closed_hat, 24}, {'o', open_hat, 36}}};

const Chord a_minor{"A2", "A3", 0x37};
const Chord f_major{"F2", "F3", 0x47};
const Chord c_major{"C3", "C4", 0x47};
const Chord g_major{"G2", "G3", 0x47};
const Chord d_minor{"D3", "D4", 0x37};
const Chord e_minor{"E2", "E4", 0x37};
const Chord e_major{"E2", "E4", 0x47};

const Progression verse{a_minor, f_major, c_major, g_major};
const Progression chorus_rise{f_major, g_major, e_minor, a_minor};
const Progression chorus_turn{f_major, g_major, a_minor, e_major};
const Progression fall{d_minor, a_minor, f_major, e_major};

const DrumBar groove{"k.......k.k.....", "....s.......s...", "h.h.h.h.h.h.h.o."};
const DrumBar groove_fill{"k.......k.......", "....s.....s.srss", "h.h.h.h.h.h....."};
const DrumBar busy{"k.....k...k.....", "....s.......s..r", "hchchchchchchcoc"};
const DrumBar busy_fill{"k.....k...k.k...", "....s...s.s.ssss", "hchchchch......."};
const DrumBar hats_only{"................", "................", "h.h.h.h.h.h.h.h."};
const DrumBar hats_kick{"k.......k.......", "................", "h.h.h.h.h.h.h.o."};
const DrumBar kick_on_beats{"k...k...k...k...", "................", "................"};

const std::vector<std::string> bass_octaves{"R.O.R.O.R.O.R.O."};
const std::vector<std::string> bass_bounce{"R..R..O.R..R..O."};
const std::vector<std::string> bass_gallop{"R.ORR.ORR.ORF.O."};
const std::vector<std::string> bass_intro{"R...............", "R...............", "R..R..O.R..R..O.",
                                          "R..R..O.R..R..O."};
const std::vector<std::string> bass_return{"................", "................", "R.......R.......",
                                           "R...R...R.R.R.R."};

const char* const strum = "x.....x.x.....x.";
const char* const steady = "x...x...x...x...";
const char* const held = "x...............";

// The theme's first half: a 3-3-2 rise in each bar, falling back at the end of the phrase.
const std::string theme_call = bars("A4 . . E4 . . A4 . B4 . C5 . B4 . A4 .",
                                    "C5 . . A4 . . F4 . A4 . C5 . F5 . E5 .",
                                    "E5 . . C5 . . G4 . C5 . E5 . G5 . F5 .",
                                    "D5~ . . . . . B4 . . . G4 . A4 . B4 .");

// Its answer climbs higher and comes to rest on G.
const std::string theme_answer = bars("A4 . . E4 . . A4 . B4 . C5 . D5 . E5 .",
                                      "F5 . . E5 . . C5 . . . A4 . C5 . . .",
                                      "G5 . . E5 . . C5 . D5 . E5 . G5 . E5 .",
                                      "D5~ . . . . . . . B4 . C5 . B4 . G4 .");

// The theme again with sixteenth-note turns in place of held notes.
const std::string varied_call = bars("A4 . . E4 . . A4 . B4 . C5 D5 C5 B4 A4 .",
                                     "C5 . . A4 . . F4 . A4 C5 F5 . A5 . G5 F5",
                                     "E5 . . C5 . . G4 . C5 . E5 . G5 A5 G5 F5",
                                     "D5 . . G5 . . D5 . B4 . G4 . A4 B4 C5 D5");

const std::string varied_answer = bars("E5 . . A4 . . E5 . F5 E5 D5 . C5 D5 E5 .",
                                       "F5 . . E5 . . C5 . A4 . C5 . F5 . A5 .",
                                       "G5 . . E5 . . C5 . D5 . E5 . G5 A5 G5 E5",
                                       "D5~ . . . . . C5 . B4 . C5 . D5 . ^ .");

// The B section: long notes that sing, gliding up into the high ones.
const std::string chorus_first = bars("C5~ . . . . . A4 . C5 . . . F5/ . . .",
                                      "D5~ . . . . . B4 . D5 . . . G5/ . . .",
                                      "G5~ . . . E5 . . . B4 . . . E5 . G5 .",
                                      "A5~ . . . . . . . G5 . . . E5~ . . .");

const std::string chorus_second = bars("F5~ . . . E5 . . . C5 . . . A4 . C5 .",
                                       "D5~ . . . C5 . . . B4 . . . G4 . B4 .",
                                       "C5~ . . . B4 . . . A4 . . . C5 . E5/ .",
                                       "E5~ . . . . . . . D5 . . . B4 . G#4 .");

// Long chord tones under the B section and the variation.
const std::string pad_chorus_first = bars("A4 . . . . . . . C5 . . . . . . .",
                                          "B4 . . . . . . . D5 . . . . . . .",
                                          "B4 . . . . . . . G4 . . . . . . .",
                                          "C5 . . . . . . . E4 . . . . . . .");
const std::string pad_chorus_second = bars("A4 . . . . . . . C5 . . . . . . .",
                                           "B4 . . . . . . . D5 . . . . . . .",
                                           "C5 . . . . . . . E5 . . . . . . .",
                                           "B4 . . . . . . . G#4 . . . . . . .");
const std::string pad_verse = bars("C5 . . . . . . . E5 . . . . . . .",
                                   "A4 . . . . . . . C5 . . . . . . .",
                                   "G4 . . . . . . . E4 . . . . . . .",
                                   "B4 . . . . . . . D5 . . . . . . .");

// The breakdown: the pad alone sings the theme's outline slowly, its echo trailing behind.
const std::string pad_alone_first = bars("A4~ . . . . . . . E5~ . . . . . . .",
                                         "F5~ . . . . . . . E5~ . . . C5 . . .",
                                         "E5~ . . . . . . . G5/ . . . . . . .",
                                         "D5~ . . . . . . . . . . . B4 . . .");
const std::string pad_alone_second = bars("A4~ . . . . . . . C5~ . . . . . . .",
                                          "E5~ . . . . . . . D5~ . . . C5 . . .",
                                          "C5~ . . . . . . . A4~ . . . . . . .",
                                          "B4~ . . . . . . . . . . . G#4~ . . .");

Pattern new_pattern() { return make_pattern(pattern_rows, channel_count); }

Pattern intro()
{
    Pattern p = new_pattern();
    write_arps(p, arp_voice, verse, steady);
    write_bass(p, bass_voice, verse, bass_intro);
    write_drums(p, kit, {hats_only, hats_kick, groove, groove_fill});
    return p;
}

Pattern theme(const std::string& melody)
{
    Pattern p = new_pattern();
    write_part(p, lead_voice, melody);
    write_echo(p, lead, echo_voice, 3, 22);
    write_part(p, pad_voice, "^");   // the pad rests here, whatever came before
    write_arps(p, arp_voice, verse, steady);
    write_bass(p, bass_voice, verse, bass_octaves);
    write_drums(p, kit, {groove, groove, groove, groove_fill});
    return p;
}

Pattern chorus(const std::string& melody, const std::string& pad_line, const Progression& chords, bool last)
{
    Pattern p = new_pattern();
    write_part(p, lead_voice, melody);
    write_echo(p, lead, echo_voice, 3, 22);
    write_part(p, pad_voice, pad_line);
    write_arps(p, arp_voice, chords, strum);
    write_bass(p, bass_voice, chords, bass_bounce);
    write_drums(p, kit, {groove, groove, groove, last ? busy_fill : groove_fill});
    return p;
}

// The theme doubled a third lower over the busy groove; the return plays it the same way.
Pattern full(const std::string& melody, const std::string& pad_line)
{
    Pattern p = new_pattern();
    write_part(p, lead_voice, melody);
    write_harmony(p, lead, echo_voice, 30);
    write_part(p, pad_voice, pad_line);
    write_arps(p, arp_voice, verse, strum);
    write_bass(p, bass_voice, verse, bass_gallop);
    write_drums(p, kit, {busy, busy, busy, busy_fill});
    return p;
}

// No drums, no bass, no lead: the pad and its echo over a soft held arpeggio.
Pattern breakdown()
{
    Pattern p = new_pattern();
    write_part(p, lead_voice, "^");
    write_part(p, pad_voice, pad_alone_first, {40});
    write_echo(p, pad, pad_echo_voice, 6, 16);
    write_arps(p, arp_voice, fall, held);
    write_volume_ramp(p, arps, 0, pattern_rows - 1, 20, 20);
    write_part(p, bass_voice, "^");
    return p;
}

// The way back: the arpeggio swells bar by bar, the bass comes in, then the kick and a roll.
Pattern build()
{
    Pattern p = new_pattern();
    write_part(p, pad_voice, pad_alone_second, {40});
    write_echo(p, pad, pad_echo_voice, 6, 16);
    write_arps(p, arp_voice, chorus_turn, steady);
    write_volume_ramp(p, arps, 0, pattern_rows - 1, 20, 60);
    write_bass(p, bass_voice, chorus_turn, bass_return);
    write_drums(p, kit, {hats_only, hats_only, hats_kick, kick_on_beats});
    write_volume_ramp(p, hats, 0, 2 * bar_rows - 1, 8, 30);
    write_roll(p, roll_voice, 2, 2, 10, 34);
    write_roll(p, roll_voice, 3, 1, 24, 64);
    return p;
}

}  // namespace

Module make_song()
{
    Module song;
    song.name = "copperline";
    song.channels = channel_count;
    song.tempo = song_speed;
    song.bpm = song_bpm;
    song.instruments = make_instruments();
    song.patterns = {
        intro(),                                                     // 0
        theme(theme_call),                                           // 1
        theme(theme_answer),                                         // 2
        chorus(chorus_first, pad_chorus_first, chorus_rise, false),  // 3
        chorus(chorus_second, pad_chorus_second, chorus_turn, true), // 4
        full(varied_call, pad_verse),                                // 5
        full(varied_answer, pad_verse),                              // 6
        breakdown(),                                                 // 7
        build(),                                                     // 8
        full(theme_call, pad_verse),                                 // 9
        full(theme_answer, pad_verse),                               // 10
    };
    // Intro, theme, B section, variation, breakdown, build, the theme at full strength and the B
    // section once more; its last E leads back into the theme at order 1.
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 4};
    song.restart = 1;
    return song;
}
