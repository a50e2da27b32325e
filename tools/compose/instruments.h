// instruments.h -- the song's synthesized instruments, in the order the score numbers them.
#pragma once
#include <vector>

#include "xm_writer.h"

// 1-based instrument numbers as they appear in pattern cells.
enum InstrumentNumber {
    pulse_12 = 1,   // thin pulse: echo and harmony voice
    pulse_25 = 2,   // the lead; it takes the wider pulses below in turn
    pulse_50 = 3,   // square: arpeggio chords
    triangle_bass = 4,
    saw_pad = 5,   // soft counter-melody
    kick_drum = 6,
    snare_drum = 7,
    closed_hat = 8,
    open_hat = 9,
    pulse_31 = 10,   // the lead's wider pulses: its width moves from note to note
    pulse_37 = 11,
    saw_pad_echo = 12,   // the pad's echo, panned to the other side
};

// Every instrument, index 0 holding instrument 1.
std::vector<Instrument> make_instruments();
