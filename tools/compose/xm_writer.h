// xm_writer.h -- a FastTracker II extended module (version 0x0104) held in memory and its bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One pattern cell. Zero in a field means "nothing there", as in the file.
struct Cell {
    std::uint8_t note = 0;         // 1 = C-0 ... 96 = B-7, 97 = key off
    std::uint8_t instrument = 0;   // 1-based
    std::uint8_t volume = 0;       // volume column byte (0x10 + 0..64 sets volume)
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    int channels = 8;
    std::vector<Cell> cells;   // rows * channels, row-major
};

struct EnvelopePoint {
    std::uint16_t tick;
    std::uint16_t value;   // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;   // up to 12; empty: envelope off
    int sustain = -1;                    // point index, -1 for none
};

struct Sample {
    std::string name;
    std::vector<std::int16_t> pcm;   // always kept as 16-bit values
    bool sixteen_bit = false;        // stored as 8-bit (pcm >> 8) unless set
    int loop_start = 0;              // in sample frames
    int loop_length = 0;             // 0: no loop
    int volume = 64;
    int finetune = 0;   // -128..127
    int panning = 128;
    int relative_note = 0;
};

struct Instrument {
    std::string name;
    Sample sample;   // one sample per instrument is all this song needs
    Envelope volume_envelope;
    int fadeout = 0;
    int vibrato_type = 0, vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int tempo = 6;   // ticks per row
    int bpm = 125;
    int restart = 0;   // order index the song loops back to
    std::vector<int> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

Pattern make_pattern(int rows, int channels);
Cell& cell_at(Pattern& pattern, int row, int channel);

// The packed pattern data: a leading byte with bit 7 set says which fields follow.
std::vector<std::uint8_t> pack_pattern(const Pattern& pattern);

std::vector<std::uint8_t> xm_bytes(const Module& module);
