// sine_wave.cpp -- the wave's rows, computed and kept by phase.
#include "effects/sine_wave.h"
#include "base/controls.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

constexpr double tan_factor = 0.0025;   // the tangent term ignores wave_period

// Truncation toward zero; NaN and values beyond the 64-bit range count as 0.
static std::int64_t truncated(double v)
{
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (!(v >= -limit && v < limit))
        return 0;
    return static_cast<std::int64_t>(v);
}

Sint16 wave_row(std::int64_t phase, const Controls& c)
{
    const double p = static_cast<double>(phase);
    const std::int64_t s = truncated(c.wave_amplitude * std::sin(p / c.wave_period));
    const std::int64_t t = c.tan_wave ? truncated(c.wave_amplitude * std::tan(p * tan_factor)) : 0;
    // Near a pole the sum may leave 64 bits; only its low 16 bits matter.
    const std::uint64_t row = std::uint64_t(s) + std::uint64_t(t) + wave_baseline;
    const int low = int(row & 0xFFFFu);
    return Sint16(low < 0x8000 ? low : low - 0x10000);
}

// A sine (and a tangent) for each of the frame_columns columns costs about as much as painting them,
// and from one frame to the next all but scroll_speed + 2 of the phases recur: so rows are kept by
// phase for as long as the controls that shape the wave stay as they are.
constexpr int wave_memo_size = 1024;   // a power of two above the frame_columns phases of one frame
static_assert(wave_memo_size >= frame_columns, "one frame's phases never share a slot");

struct WaveMemo {
    bool ready;                 // false until the first frame: nothing kept yet
    double amplitude, period;   // the controls the rows were computed with
    std::int32_t tan_wave;
    std::int64_t phase[wave_memo_size];   // the phase whose row each slot holds; -1 for none
    Sint16 row[wave_memo_size];
};

static WaveMemo wave_memo;

void reset_wave_rows() { wave_memo.ready = false; }

static bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }   // NaN too

void prepare_wave_rows(const Controls& c)
{
    WaveMemo& m = wave_memo;
    if (m.ready && same_double(m.amplitude, c.wave_amplitude) && same_double(m.period, c.wave_period) &&
        m.tan_wave == c.tan_wave)
        return;
    m.ready = true;
    m.amplitude = c.wave_amplitude;
    m.period = c.wave_period;
    m.tan_wave = c.tan_wave;
    std::fill(std::begin(m.phase), std::end(m.phase), std::int64_t(-1));
}

Sint16 kept_wave_row(std::int64_t phase, const Controls& c)
{
    WaveMemo& m = wave_memo;
    const int slot = int(phase & (wave_memo_size - 1));
    if (m.phase[slot] != phase) {
        m.phase[slot] = phase;
        m.row[slot] = wave_row(phase, c);
    }
    return m.row[slot];
}
