// instruments.cpp -- waveforms computed here, so the song carries no recorded sound.
#include "instruments.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double xm_c4_rate = 8363.0;   // rate at which a sample plays its C-4 with no tuning
constexpr int cycle_frames = 64;        // one period of a looped tone
constexpr double drum_rate = 16726.0;   // kick and snare need no more than this
constexpr double hat_rate = 33452.0;    // cymbals keep their top end

// Sets relative note and finetune so that C-4 plays the sample at `rate` frames per second.
void tune_to_rate(Sample& sample, double rate)
{
    const double semitones = 12.0 * std::log2(rate / xm_c4_rate);
    sample.relative_note = static_cast<int>(std::floor(semitones));
    sample.finetune = static_cast<int>(std::lround((semitones - sample.relative_note) * 128.0));
    if (sample.finetune > 127) {
        sample.relative_note += 1;
        sample.finetune -= 128;
    }
}

// Where the tones sit against the drums, which are drawn near full scale: the looped waves below
// are drawn in proportion to one another and all raised by this, none past full scale.
constexpr double tone_gain = 1.55;
constexpr double tone_ceiling = 0.999 / tone_gain;   // the tallest a looped wave may be drawn

std::int16_t to_pcm(double value)
{
    if (value > 1.0)
        value = 1.0;
    if (value < -1.0)
        value = -1.0;
    return static_cast<std::int16_t>(std::lround(value * 32767.0));
}

// A looped single cycle whose C-4 sounds at middle C.
Sample looped_cycle(const char* name, const std::vector<double>& cycle)
{
    Sample sample;
    sample.name = name;
    sample.sixteen_bit = true;
    for (double value : cycle)
        sample.pcm.push_back(to_pcm(value * tone_gain));
    sample.loop_start = 0;
    sample.loop_length = static_cast<int>(cycle.size());
    tune_to_rate(sample, 261.6255653 * cycle.size());
    return sample;
}

// High for `duty` of the period; the levels are chosen so the cycle has no DC offset, which
// would otherwise click at every note start. A thin pulse's high part is the tallest; where it
// would pass the ceiling the amplitude gives way, so the cycle keeps its shape and no DC.
std::vector<double> pulse_cycle(double duty, double amplitude)
{
    if (amplitude * (1.0 - duty) > tone_ceiling)
        amplitude = tone_ceiling / (1.0 - duty);
    const int high_frames = static_cast<int>(std::lround(duty * cycle_frames));
    std::vector<double> cycle;
    for (int i = 0; i < cycle_frames; ++i)
        cycle.push_back(i < high_frames ? amplitude * (1.0 - duty) : -amplitude * duty);
    return cycle;
}

// Sixteen-step triangle, the stepped sound of the old console bass channel.
std::vector<double> stepped_triangle_cycle(double amplitude)
{
    std::vector<double> cycle;
    for (int i = 0; i < cycle_frames; ++i) {
        const double phase = (i + 0.5) / cycle_frames;
        const double tri = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        const double step = std::round(tri * 7.5 + 7.5);   // 0..15
        cycle.push_back(amplitude * (step - 7.5) / 7.5);
    }
    return cycle;
}

// A saw with its brightest harmonics rounded off, so it sits behind the pulses.
std::vector<double> soft_saw_cycle(double amplitude)
{
    std::vector<double> cycle;
    for (int i = 0; i < cycle_frames; ++i) {
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 12; ++harmonic)
            value += std::sin(2.0 * pi * harmonic * i / cycle_frames) / harmonic;
        cycle.push_back(amplitude * value * 0.55);
    }
    return cycle;
}

// xorshift32 with a fixed seed: the same noise on every run.
struct Noise {
    std::uint32_t state = 0x2545F491u;
};

double next_noise(Noise& noise)
{
    noise.state ^= noise.state << 13;
    noise.state ^= noise.state >> 17;
    noise.state ^= noise.state << 5;
    return (noise.state / 4294967295.0) * 2.0 - 1.0;
}

Sample one_shot(const char* name, const std::vector<double>& wave, double rate)
{
    Sample sample;
    sample.name = name;
    for (double value : wave)
        sample.pcm.push_back(to_pcm(value));
    tune_to_rate(sample, rate);
    return sample;
}

// A sine whose pitch drops fast from a click to a low thump.
std::vector<double> kick_wave()
{
    const int frames = static_cast<int>(0.26 * drum_rate);
    Noise noise;
    std::vector<double> wave;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / drum_rate;
        const double frequency = 48.0 + 140.0 * std::exp(-t / 0.028);
        phase += 2.0 * pi * frequency / drum_rate;
        const double body = std::sin(phase) * std::exp(-t / 0.11);
        const double click = next_noise(noise) * std::exp(-t / 0.004) * 0.35;
        const double tail = t > 0.2 ? 1.0 - (t - 0.2) / 0.06 : 1.0;   // end on zero
        wave.push_back(0.95 * (body + click) * tail);
    }
    return wave;
}

// A short tone for the drum shell under high-passed noise for the wires.
std::vector<double> snare_wave()
{
    const int frames = static_cast<int>(0.22 * drum_rate);
    Noise noise;
    std::vector<double> wave;
    double phase = 0.0, previous = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / drum_rate;
        phase += 2.0 * pi * (185.0 + 60.0 * std::exp(-t / 0.01)) / drum_rate;
        const double white = next_noise(noise);
        const double bright = white - 0.6 * previous;
        previous = white;
        const double shell = std::sin(phase) * std::exp(-t / 0.035) * 0.55;
        const double wires = bright * std::exp(-t / 0.06) * 0.5;
        wave.push_back(shell + wires);
    }
    return wave;
}

// Differenced noise leaves mostly the top octave, which is what a hi-hat is.
std::vector<double> hat_wave(double seconds, double decay)
{
    const int frames = static_cast<int>(seconds * hat_rate);
    Noise noise;
    std::vector<double> wave;
    double previous = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / hat_rate;
        const double white = next_noise(noise);
        const double high = (white - previous) * 0.5;
        previous = white;
        const double fade = i > frames - 64 ? (frames - i) / 64.0 : 1.0;
        wave.push_back(0.8 * high * std::exp(-t / decay) * fade);
    }
    return wave;
}

Envelope envelope(std::vector<EnvelopePoint> points, int sustain)
{
    Envelope result;
    result.points = std::move(points);
    result.sustain = sustain;
    return result;
}

Instrument lead_voice(const char* name, const char* sample_name, double duty, int panning)
{
    Instrument instrument;
    instrument.name = name;
    instrument.sample = looped_cycle(sample_name, pulse_cycle(duty, 0.85));
    instrument.sample.panning = panning;
    // A bright start settling to a held level; after key off it falls away quickly.
    instrument.volume_envelope = envelope({{0, 64}, {4, 56}, {20, 44}, {32, 0}}, 2);
    instrument.fadeout = 1024;
    // A delayed, gentle vibrato on held notes.
    instrument.vibrato_type = 0;
    instrument.vibrato_sweep = 40;
    instrument.vibrato_depth = 3;
    instrument.vibrato_rate = 10;
    return instrument;
}

Instrument arp_voice()
{
    Instrument instrument;
    instrument.name = "arps - square";
    instrument.sample = looped_cycle("square 50% loop", pulse_cycle(0.5, 0.5));
    instrument.sample.panning = 40;
    // A pluck: each new chord hits, then stays low under the lead.
    instrument.volume_envelope = envelope({{0, 64}, {3, 50}, {14, 34}, {48, 24}}, -1);
    instrument.fadeout = 2048;
    return instrument;
}

Instrument bass_voice()
{
    Instrument instrument;
    instrument.name = "bass - 4bit triangle";
    instrument.sample = looped_cycle("triangle 16 steps", stepped_triangle_cycle(tone_ceiling));
    instrument.volume_envelope = envelope({{0, 64}, {8, 56}, {10, 0}}, 1);
    instrument.fadeout = 4096;
    return instrument;
}

Instrument pad_voice(const char* name, int panning)
{
    Instrument instrument;
    instrument.name = name;
    instrument.sample = looped_cycle("saw 12 harmonics", soft_saw_cycle(0.6));
    instrument.sample.panning = panning;
    // Swells in rather than striking, so it reads as a second line and not an attack.
    instrument.volume_envelope = envelope({{0, 20}, {10, 52}, {30, 44}, {50, 0}}, 2);
    instrument.fadeout = 512;
    instrument.vibrato_sweep = 60;
    instrument.vibrato_depth = 4;
    instrument.vibrato_rate = 8;
    return instrument;
}

Instrument drum(const char* name, Sample sample, int panning)
{
    Instrument instrument;
    instrument.name = name;
    instrument.sample = std::move(sample);
    instrument.sample.panning = panning;
    return instrument;
}

}   // namespace

// The stereo image: the lead left of the middle against its echo and harmony far right, the
// arpeggio far left against the pad on the right, the pad's echo back on the left; the low end and
// the kick in the middle, the hats a little to the right. The lead sits nearer the middle than the
// rest because it is the loudest line: the two sides come out within a decibel of each other.
std::vector<Instrument> make_instruments()
{
    std::vector<Instrument> all;
    all.push_back(lead_voice("echo - pulse 12.5%", "pulse 12.5% loop", 0.125, 232));
    all.push_back(lead_voice("lead - pulse 25%", "pulse 25% loop", 0.25, 96));
    all.push_back(arp_voice());
    all.push_back(bass_voice());
    all.push_back(pad_voice("pad - soft saw", 216));
    all.push_back(drum("bassdrum", one_shot("kick 16.7k", kick_wave(), drum_rate), 128));
    all.push_back(drum("snare", one_shot("snare 16.7k", snare_wave(), drum_rate), 136));
    all.push_back(drum("hihat closed", one_shot("hat closed 33k", hat_wave(0.05, 0.012), hat_rate), 160));
    all.push_back(drum("hihat open", one_shot("hat open 33k", hat_wave(0.18, 0.06), hat_rate), 160));
    all.push_back(lead_voice("lead - pulse 31.25%", "pulse 31.25% loop", 0.3125, 96));
    all.push_back(lead_voice("lead - pulse 37.5%", "pulse 37.5% loop", 0.375, 96));
    all.push_back(pad_voice("pad echo - soft saw", 40));
    return all;
}
