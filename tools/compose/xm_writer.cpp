// xm_writer.cpp -- lays a Module out byte by byte, little-endian, as FastTracker II 2.08 saves it.
#include "xm_writer.h"

#include <algorithm>

namespace {

// Builds the file in one pass: xm_bytes appends to a single growing buffer the module header, then
// the patterns, then the instruments, each with its sample header and data. Nothing goes back to
// patch a size, so a length is known before the bytes it describes; the size constants must
// therefore change together with the functions that write those fields. Here 276 is 4 for the size
// field, 16 for eight 16-bit fields and 256 for the order table.
constexpr int header_size = 276;              // counted from the header-size field itself
constexpr int instrument_header_size = 263;   // FT2's own size, reserved tail included
constexpr int sample_header_size = 40;

using Bytes = std::vector<std::uint8_t>;

// Keeps the low eight bits, so a negative value comes out in two's complement: a finetune of -1 is
// written as 0xFF.
void put_u8(Bytes& out, int value) { out.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

void put_u16(Bytes& out, int value)
{
    put_u8(out, value);
    put_u8(out, value >> 8);
}

void put_u32(Bytes& out, std::uint32_t value)
{
    put_u16(out, static_cast<int>(value & 0xFFFF));
    put_u16(out, static_cast<int>(value >> 16));
}

// Fixed-width text, zero-padded; longer text is cut.
void put_text(Bytes& out, const std::string& text, std::size_t width)
{
    // A text that fills the width gets no terminating zero; readers go by the width.
    for (std::size_t i = 0; i < width; ++i)
        put_u8(out, i < text.size() ? text[i] : 0);
}

void put_zeros(Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

void put_module_header(Bytes& out, const Module& module)
{
    put_text(out, "Extended Module: ", 17);
    put_text(out, module.name, 20);
    put_u8(out, 0x1A);
    put_text(out, "copperline compose", 20);
    put_u16(out, 0x0104);
    put_u32(out, header_size);
    put_u16(out, static_cast<int>(module.orders.size()));
    put_u16(out, module.restart);
    put_u16(out, module.channels);
    put_u16(out, static_cast<int>(module.patterns.size()));
    put_u16(out, static_cast<int>(module.instruments.size()));
    put_u16(out, 1);   // linear frequency table
    put_u16(out, module.tempo);
    put_u16(out, module.bpm);
    // The table takes 256 bytes whatever the song's length; 13 orders are followed by 243 zeros,
    // and the count written earlier tells how many are played.
    for (int i = 0; i < 256; ++i)
        put_u8(out, i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0);
}

void put_pattern(Bytes& out, const Pattern& pattern)
{
    // Packed first because its size goes out ahead of the data. A cell takes at most 5 bytes, so
    // 64 rows of 8 channels stay within 2560 and fit the 16-bit field.
    const Bytes packed = pack_pattern(pattern);
    // The pattern header's own length, this field included: 4 + 1 + 2 + 2.
    put_u32(out, 9);
    put_u8(out, 0);
    put_u16(out, pattern.rows);
    put_u16(out, static_cast<int>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

void put_envelope_points(Bytes& out, const Envelope& envelope)
{
    for (int i = 0; i < 12; ++i) {
        if (i < static_cast<int>(envelope.points.size())) {
            put_u16(out, envelope.points[i].tick);
            put_u16(out, envelope.points[i].value);
        } else {
            // One unused point, tick and value together, so that the envelope fills 48 bytes and
            // later fields keep their offsets.
            put_u32(out, 0);
        }
    }
}

int envelope_flags(const Envelope& envelope)
{
    if (envelope.points.empty())
        return 0;
    // Bit 0 turns the envelope on and bit 1 its sustain; index 0 is a valid sustain point, hence
    // the test against -1's side of zero.
    return 1 | (envelope.sustain >= 0 ? 2 : 0);
}

int bytes_per_frame(const Sample& sample) { return sample.sixteen_bit ? 2 : 1; }

void put_sample_header(Bytes& out, const Sample& sample)
{
    const int width = bytes_per_frame(sample);
    const bool looped = sample.loop_length > 0;
    // The file counts bytes where Sample counts frames: 100 frames of 16-bit sound are written as
    // 200.
    put_u32(out, static_cast<std::uint32_t>(sample.pcm.size() * width));
    put_u32(out, static_cast<std::uint32_t>(looped ? sample.loop_start * width : 0));
    put_u32(out, static_cast<std::uint32_t>(looped ? sample.loop_length * width : 0));
    put_u8(out, sample.volume);
    put_u8(out, sample.finetune);
    // Bit 0 is a forward loop; 0x10 marks 16-bit data and must agree with the width
    // put_sample_data writes.
    put_u8(out, (looped ? 1 : 0) | (sample.sixteen_bit ? 0x10 : 0));
    put_u8(out, sample.panning);
    put_u8(out, sample.relative_note);
    put_u8(out, 0);
    put_text(out, sample.name, 22);
}

// Sample data is stored as differences between neighbours, which packs better.
void put_sample_data(Bytes& out, const Sample& sample)
{
    int previous = 0;
    for (std::int16_t value : sample.pcm) {
        // Reduced to 8 bits before the subtraction, so rounding errors don't add up along the
        // sample.
        const int stored = sample.sixteen_bit ? value : (value >> 8);
        // A difference may overflow its width, since the reader's sum wraps too: -30000 to 30000
        // is 60000, stored as 0xEA60, and adding that in 16 bits gives 30000 again.
        if (sample.sixteen_bit)
            put_u16(out, stored - previous);
        else
            put_u8(out, stored - previous);
        previous = stored;
    }
}

void put_instrument(Bytes& out, const Instrument& instrument)
{
    const Envelope& volume = instrument.volume_envelope;
    put_u32(out, instrument_header_size);
    put_text(out, instrument.name, 22);
    put_u8(out, 0);
    put_u16(out, 1);
    put_u32(out, sample_header_size);
    put_zeros(out, 96);   // every note plays sample 0
    put_envelope_points(out, volume);
    put_envelope_points(out, Envelope{});
    put_u8(out, static_cast<int>(volume.points.size()));
    put_u8(out, 0);
    // A sustain of -1 is written as 0, which has no effect because envelope_flags leaves the
    // sustain bit clear.
    put_u8(out, std::max(volume.sustain, 0));
    put_u8(out, 0);      // volume loop start
    put_u8(out, 0);      // volume loop end
    put_zeros(out, 3);   // panning sustain, loop start, loop end
    put_u8(out, envelope_flags(volume));
    put_u8(out, 0);   // panning envelope off
    put_u8(out, instrument.vibrato_type);
    put_u8(out, instrument.vibrato_sweep);
    put_u8(out, instrument.vibrato_depth);
    put_u8(out, instrument.vibrato_rate);
    put_u16(out, instrument.fadeout);
    put_zeros(out, 22);
    put_sample_header(out, instrument.sample);
    put_sample_data(out, instrument.sample);
}

}   // namespace

Pattern make_pattern(int rows, int channels)
{
    Pattern pattern;
    pattern.rows = rows;
    pattern.channels = channels;
    pattern.cells.assign(static_cast<std::size_t>(rows * channels), Cell{});
    return pattern;
}

// The caller keeps row and channel in range: with 8 channels, row 2 channel 3 is cell 19, but
// channel 8 would be the next row's first cell.
Cell& cell_at(Pattern& pattern, int row, int channel)
{
    return pattern.cells[static_cast<std::size_t>(row * pattern.channels + channel)];
}

std::vector<std::uint8_t> pack_pattern(const Pattern& pattern)
{
    Bytes out;
    for (const Cell& cell : pattern.cells) {
        // A cell with only note 49 and instrument 1 becomes 0x83, 49, 1, and an empty one the
        // single byte 0x80. An arpeggio has effect 0, so only its parameter is stored, and the
        // reader takes the absent effect as 0.
        const int mask = (cell.note ? 1 : 0) | (cell.instrument ? 2 : 0) | (cell.volume ? 4 : 0) |
                         (cell.effect ? 8 : 0) | (cell.param ? 16 : 0);
        // With no mask byte the note comes first; notes end at 97, so its bit 7 is clear and it
        // can't be mistaken for a mask.
        if (mask == 31) {   // a full cell is shorter unpacked
            put_u8(out, cell.note);
            put_u8(out, cell.instrument);
            put_u8(out, cell.volume);
            put_u8(out, cell.effect);
            put_u8(out, cell.param);
            continue;
        }
        put_u8(out, 0x80 | mask);
        if (cell.note)
            put_u8(out, cell.note);
        if (cell.instrument)
            put_u8(out, cell.instrument);
        if (cell.volume)
            put_u8(out, cell.volume);
        if (cell.effect)
            put_u8(out, cell.effect);
        if (cell.param)
            put_u8(out, cell.param);
    }
    return out;
}

std::vector<std::uint8_t> xm_bytes(const Module& module)
{
    Bytes out;
    put_module_header(out, module);
    for (const Pattern& pattern : module.patterns)
        put_pattern(out, pattern);
    for (const Instrument& instrument : module.instruments)
        put_instrument(out, instrument);
    return out;
}
