// song.cpp -- "copperline" in A minor. Intro, theme, B section, variation; then a breakdown where
// the kick, the snare and the bass drop out and the pad carries the chords with its echo over a soft
// arpeggio and ticking hats, a build back (the arpeggio swelling, a snare roll), the theme returning
// changed at full strength and the B section with its harmony, which ends on E and leads back into
// the theme: the loop point. The lead's pulse width moves from note to note throughout.
#include "song.h"

#include <vector>

#include "instruments.h"
#include "score_tools.h"

namespace {

constexpr int channel_count = 8;
constexpr int pattern_rows = 64;

enum Channel { lead = song_lead_channel, shadow = 1, arps = 2, bass = 3, pad = 4, kick = 5, snare = 6, hats = 7 };

// The score is laid out as it is played, a bar a line: the formatter leaves it alone.
// clang-format off
const Voice lead_voice{lead, pulse_25};
const Voice echo_voice{shadow, pulse_12};
const Voice arp_voice{arps, pulse_50};
const Voice bass_voice{bass, triangle_bass};
const Voice pad_voice{pad, saw_pad};
const Voice pad_echo_voice{shadow, saw_pad_echo};
const std::vector<int> lead_widths{pulse_25, pulse_31, pulse_37, pulse_31};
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
const Progression answer{a_minor, f_major, d_minor, e_major};   // its last bars turn to the dominant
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
const DrumBar ticking{"................", "................", "..c...c...c...c."};

const std::vector<std::string> bass_octaves{"R.O.R.O.R.O.R.O."};
const std::vector<std::string> bass_bounce{"R..R..O.R..R..O."};
const std::vector<std::string> bass_gallop{"R.ORR.ORR.ORF.O."};
const std::vector<std::string> bass_intro{"R...............", "R...............", "R..R..O.R..R..O.",
                                          "R..R..O.R..R..O."};
const std::vector<std::string> bass_return{"................", "................", "R.......R.......",
                                           "R...R...R.R.R.R."};

const char* const strum = "x.....x.x.....x.";
const char* const steady = "x...x...x...x...";
const char* const eighths = "x.x.x.x.x.x.x.x.";

// The theme's first half: a 3-3-2 rise in each bar, with steps between the chord tones, falling
// back at the end of the phrase.
const std::string theme_call = bars("A4 . . E4 . . A4 . B4 . C5 . B4 . A4 .",
                                    "C5 . . D5 . . A4 . G4 . A4 . C5 . E5 .",
                                    "E5 . . D5 . . C5 . B4 . C5 . D5 . F5 .",
                                    "D5~ . . . . . B4 . . . G4 . A4 . B4 .");

// Its answer climbs higher, then turns through D minor to E, so the theme comes round again.
const std::string theme_answer = bars("A4 . . E4 . . A4 . B4 . C5 . D5 . E5 .",
                                      "F5 . . E5 . . C5 . . . A4 . C5 . . .",
                                      "F5 . . E5 . . D5 . A4 . D5 . E5 . F5 .",
                                      "E5~ . . . . . . . G#4 . B4 . D5 . B4 .");

// The variation keeps the theme's outline and none of its 3-3-2: straight runs, an offbeat start,
// a held top note, sixteenth-note turns.
const std::string varied_call = bars("A4 . C5 . E5 . A5 . G5 . E5 . D5 C5 B4 .",
                                     ". . C5 . A4 . F5 . . . E5 . C5 . A4 .",
                                     "G5 . . . E5 . C5 . D5 . E5 . G5 A5 G5 E5",
                                     "D5 . B4 . G4 . B4 . D5 . G5 . F5 E5 D5 B4");

const std::string varied_answer = bars("E5 . A4 . . . E5 . F5 E5 D5 . C5 D5 E5 .",
                                       "F5 . A5 . F5 . C5 . A4 . C5 . F5 . A5 .",
                                       "A5 . . . F5 . D5 . E5 . F5 . A5 G5 F5 E5",
                                       "E5~ . . . . . . . D5 . B4 . G#4 . ^ .");

// The return: the theme's first bar as it was, so it is known again, then higher and wider.
const std::string return_call = bars("A4 . . E4 . . A4 . B4 . C5 . E5 . A5 .",
                                     "A5 . G5 . F5 . . . C5 . . . F5 G5 A5 .",
                                     "G5 . . . . . E5 . C5 . E5 . G5 . C6 .",
                                     "B5~ . . . . . . . A5 . G5 . D5 . B4 .");

const std::string return_answer = bars("A5 . . . G5 . E5 . C5 . . . E5 . A5 .",
                                       "A5 . F5 . C5 . F5 . A5 . . . G5 . F5 .",
                                       "F5 . . D5 A4 . D5 . F5 . A5 . G5 . F5 .",
                                       "E5~ . . . . . . . . . B4 . D5 . G#4 .");

// The B section: long notes that sing, gliding up into the high ones.
const std::string chorus_first = bars("C5~ . . . . . A4 . C5 . . . F5/ . . .",
                                      "D5~ . . . . . B4 . D5 . . . G5/ . . .",
                                      "G5~ . . . E5 . . . B4 . . . E5 . G5 .",
                                      "A5~ . . . . . . . G5 . . . E5~ . . .");

const std::string chorus_second = bars("F5~ . . . E5 . . . C5 . . . A4 . C5 .",
                                       "D5~ . . . C5 . . . B4 . . . G4 . B4 .",
                                       "C5~ . . . B4 . . . A4 . . . C5 . E5/ .",
                                       "E5~ . . . . . . . D5 . . . B4 . G#4 .");

// The B section again: the long notes answered by steps that lead into the next.
const std::string chorus_first_again = bars("C5~ . . . . . A4 . C5 . D5 . F5/ . E5 F5",
                                            "D5~ . . . . . B4 . D5 . E5 . G5/ . F5 G5",
                                            "G5~ . . . E5 . . . B4 . C5 . E5 . G5 A5",
                                            "A5~ . . . . . . . G5 . E5 . C5 . E5 .");

const std::string chorus_second_again = bars("F5~ . . . E5 . F5 . C5 . . . A4 . C5 .",
                                             "D5~ . . . C5 . D5 . B4 . . . G4 . B4 .",
                                             "C5~ . . . B4 . C5 . A4 . . . C5 . E5/ .",
                                             "E5~ . . . . . . . D5 . C5 . B4 . G#4 .");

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
const std::string pad_answer = bars("C5 . . . . . . . E5 . . . . . . .",
                                    "A4 . . . . . . . C5 . . . . . . .",
                                    "F4 . . . . . . . A4 . . . . . . .",
                                    "G#4 . . . . . . . B4 . . . . . . .");

// The breakdown: the pad alone sings the theme's outline slowly, its echo trailing behind.
const std::string pad_alone_first = bars("A4~ . . . . . . . E5~ . . . . . . .",
                                         "F5~ . . . . . . . E5~ . . . C5 . . .",
                                         "E5~ . . . . . . . G5/ . . . . . . .",
                                         "D5~ . . . . . . . . . . . B4 . . .");
const std::string pad_alone_second = bars("A4~ . . . . . . . C5~ . . . . . . .",
                                          "E5~ . . . . . . . D5~ . . . C5 . . .",
                                          "C5~ . . . . . . . A4~ . . . . . . .",
                                          "B4~ . . . . . . . . . . . G#4~ . . .");
// clang-format on

Pattern new_pattern() { return make_pattern(pattern_rows, channel_count); }

Pattern intro()
{
    Pattern p = new_pattern();
    write_arps(p, arp_voice, verse, steady);
    write_bass(p, bass_voice, verse, bass_intro);
    write_drums(p, kit, {hats_only, hats_kick, groove, groove_fill});
    return p;
}

// The lead's line with its pulse widths in turn.
void write_lead(Pattern& p, const std::string& melody)
{
    write_part(p, lead_voice, melody);
    write_instrument_turns(p, lead, lead_widths);
}

Pattern theme(const std::string& melody, const Progression& chords)
{
    Pattern p = new_pattern();
    write_lead(p, melody);
    write_echo(p, lead, echo_voice, 3, 22);
    write_part(p, pad_voice, "^");   // the pad rests here, whatever came before
    write_arps(p, arp_voice, chords, steady);
    write_bass(p, bass_voice, chords, bass_octaves);
    write_drums(p, kit, {groove, groove, groove, groove_fill});
    return p;
}

// The B section; the second time round the lead has its harmony instead of its echo, over the
// busy groove.
Pattern chorus(const std::string& melody, const std::string& pad_line, const Progression& chords, bool last, bool again)
{
    Pattern p = new_pattern();
    write_lead(p, melody);
    if (again)
        write_harmony(p, lead, echo_voice, 30);
    else
        write_echo(p, lead, echo_voice, 3, 22);
    write_part(p, pad_voice, pad_line);
    write_arps(p, arp_voice, chords, strum);
    write_bass(p, bass_voice, chords, again ? bass_gallop : bass_bounce);
    const DrumBar& groove_of = again ? busy : groove;
    write_drums(p, kit, {groove_of, groove_of, groove_of, last ? busy_fill : groove_fill});
    return p;
}

// The theme doubled a third lower over the busy groove: the variation, and the return.
Pattern full(const std::string& melody, const std::string& pad_line, const Progression& chords)
{
    Pattern p = new_pattern();
    write_lead(p, melody);
    write_harmony(p, lead, echo_voice, 30);
    write_part(p, pad_voice, pad_line);
    write_arps(p, arp_voice, chords, strum);
    write_bass(p, bass_voice, chords, bass_gallop);
    write_drums(p, kit, {busy, busy, busy, busy_fill});
    return p;
}

// No kick, no snare, no bass, no lead: the pad and its echo over a soft arpeggio in eighths and
// ticking hats, so the music holds its breath without stopping.
Pattern breakdown()
{
    Pattern p = new_pattern();
    write_part(p, lead_voice, "^");
    write_part(p, pad_voice, pad_alone_first, {46});
    write_echo(p, pad, pad_echo_voice, 6, 26);
    write_arps(p, arp_voice, fall, eighths);
    write_volume_ramp(p, arps, 0, pattern_rows - 1, 26, 26);
    write_part(p, bass_voice, "^");
    write_drums(p, kit, {ticking, ticking, ticking, ticking});
    return p;
}

// The way back: the arpeggio swells bar by bar, the bass comes in, then the kick and a roll.
Pattern build()
{
    Pattern p = new_pattern();
    write_part(p, pad_voice, pad_alone_second, {52});
    write_echo(p, pad, pad_echo_voice, 6, 30);
    write_arps(p, arp_voice, chorus_turn, steady);
    write_volume_ramp(p, arps, 0, pattern_rows - 1, 30, 60);
    write_bass(p, bass_voice, chorus_turn, bass_return);
    write_drums(p, kit, {hats_only, hats_only, hats_kick, kick_on_beats});
    write_volume_ramp(p, hats, 0, 2 * bar_rows - 1, 8, 30);
    write_roll(p, roll_voice, 2, 2, 10, 34);
    write_roll(p, roll_voice, 3, 1, 24, 64);
    return p;
}

}   // namespace

Module make_song()
{
    Module song;
    song.name = "copperline";
    song.channels = channel_count;
    song.tempo = song_speed;
    song.bpm = song_bpm;
    song.instruments = make_instruments();
    song.patterns = {
        intro(),                                                                   // 0
        theme(theme_call, verse),                                                  // 1
        theme(theme_answer, answer),                                               // 2
        chorus(chorus_first, pad_chorus_first, chorus_rise, false, false),         // 3
        chorus(chorus_second, pad_chorus_second, chorus_turn, true, false),        // 4
        full(varied_call, pad_verse, verse),                                       // 5
        full(varied_answer, pad_answer, answer),                                   // 6
        breakdown(),                                                               // 7
        build(),                                                                   // 8
        full(return_call, pad_verse, verse),                                       // 9
        full(return_answer, pad_answer, answer),                                   // 10
        chorus(chorus_first_again, pad_chorus_first, chorus_rise, false, true),    // 11
        chorus(chorus_second_again, pad_chorus_second, chorus_turn, true, true),   // 12
    };
    // Intro, theme, B section, variation, breakdown, build, the theme returning changed and the B
    // section once more with its harmony; its last E leads back into the theme at order 1.
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    song.restart = 1;
    return song;
}
