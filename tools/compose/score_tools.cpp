// score_tools.cpp -- the score writers. Each checks the rows and channel it will touch first, so
// a part that does not fit is refused before any of it is written.
#include "score_tools.h"

#include <sstream>

namespace {

// Fills pattern cells from compact text: melodies, echoes, harmonies, arpeggios, bass, drums,
// rolls and volume ramps. The writers keep no state between calls and meet only in the pattern, so
// call order matters: the echo, the harmony and the instrument turns work on notes already
// written, and a later write to the same cell wins. Bad input is reported by throwing ScoreError,
// mostly through require_fit, check_bar_line and pitch_of. Volumes are expected in 0 to 64, which
// becomes 0x10 to 0x50 in the XM volume column.
std::uint8_t volume_byte(int volume) { return static_cast<std::uint8_t>(0x10 + volume); }

// Throws unless rows [first, first + count) and `channel` lie inside the pattern.
void require_fit(const Pattern& pattern, int channel, int first, int count, const char* what)
{
    if (channel < 0 || channel >= pattern.channels)
        throw ScoreError(std::string(what) + ": channel " + std::to_string(channel) + " outside " +
                         std::to_string(pattern.channels) + " channels");
    // first + count is the row after the last one used, so it may equal pattern.rows, and a count
    // of 0 is accepted.
    if (first < 0 || count < 0 || first + count > pattern.rows)
        throw ScoreError(std::string(what) + ": rows " + std::to_string(first) + " to " +
                         std::to_string(first + count - 1) + " outside a pattern of " + std::to_string(pattern.rows) +
                         " rows");
}

std::vector<std::string> tokens_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// A part token without its vibrato or glide mark.
std::string pitch_name(const std::string& token)
{
    // back() needs a token that is not empty, which holds for tokens_of, as >> yields no empty
    // strings. "C5~" becomes "C5", and a lone "~" becomes an empty name that note_number turns
    // into 0.
    const bool marked = token.back() == '~' || token.back() == '/';
    return marked ? token.substr(0, token.size() - 1) : token;
}

// For names that have to be notes. Without the throw, a root of 0 in write_bass would have an
// offset added and turn into a real but wrong note.
int pitch_of(const char* name)
{
    const int note = note_number(name);
    if (!note)
        throw ScoreError(std::string("not a note: ") + name);
    return note;
}

// A natural minor scale step down twice from the note, or a major third under a raised G#.
int third_below(int note)
{
    static const int scale[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G as pitch classes
    const int pitch = (note - 1) % 12;
    for (int i = 0; i < 7; ++i) {
        if (scale[i] != pitch)
            continue;
        // Index i + 5 modulo 7 is two scale steps down. F5 is note 66, pitch 5 at index 5, so
        // lower is scale[3], 2 for D, and the distance of 3 gives 63, D5.
        const int lower = scale[(i + 5) % 7];
        return note - ((pitch - lower + 12) % 12);
    }
    // Reached by pitches missing from the scale; the fixed four semitones put E under G#.
    return note - 4;
}

// The writers read one character for each row of a bar, so a shorter line would be read past its
// end and a longer one would lose its tail.
void check_bar_line(const std::string& line, const char* what)
{
    if (line.size() != static_cast<std::size_t>(bar_rows))
        throw ScoreError(std::string(what) + ": a bar of " + std::to_string(line.size()) + " rows, not " +
                         std::to_string(bar_rows));
}

}   // namespace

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
    // Testing the length before the digit means a name that stops after "#" is refused without
    // reading beyond it.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '7')
        return 0;
    // C#5 is 5 * 12 + 1 + 1 = 62; counting from 1 keeps 0 free as the "not a note" result.
    return (name[at] - '0') * 12 + semitone + 1;
}

std::string bars(const char* one, const char* two, const char* three, const char* four)
{
    return std::string(one) + " " + two + " " + three + " " + four;
}

void write_part(Pattern& pattern, Voice voice, const std::string& line, PartStyle style)
{
    const std::vector<std::string> tokens = tokens_of(line);
    // A line shorter than the pattern is accepted and leaves the later rows alone; a longer one is
    // refused, not cut.
    require_fit(pattern, voice.channel, 0, static_cast<int>(tokens.size()), "part");
    // All tokens are checked before the first cell is written, so a misspelt note leaves the
    // pattern unchanged.
    for (std::size_t row = 0; row < tokens.size(); ++row) {
        const std::string& token = tokens[row];
        if (token != "." && token != "^" && !note_number(pitch_name(token)))
            throw ScoreError("part row " + std::to_string(row) + ": not a note: " + token);
    }
    int held_effect = 0, held_param = 0;   // carried over "." rows: vibrato goes on, a glide too
    for (int row = 0; row < static_cast<int>(tokens.size()); ++row) {
        const std::string& token = tokens[static_cast<std::size_t>(row)];
        Cell& cell = cell_at(pattern, row, voice.channel);
        if (token == ".") {
            cell.effect = static_cast<std::uint8_t>(held_effect);
            // Effect 4 with parameter 0 continues the vibrato with the speed and depth already
            // set.
            cell.param = held_effect == 4 ? 0 : static_cast<std::uint8_t>(held_param);
            continue;
        }
        held_effect = 0;
        if (token == "^") {
            cell.note = key_off;
            continue;
        }
        const char mark = token.back();
        cell.note = static_cast<std::uint8_t>(note_number(pitch_name(token)));
        // A "/" note is the target of a slide: effect 3 bends the sounding note towards it. The
        // instrument stays out of the cell, since naming it would reset the volume of the note
        // being bent.
        if (mark == '/') {
            held_effect = 3;
            held_param = style.glide;
        } else {
            cell.instrument = static_cast<std::uint8_t>(voice.instrument);
            if (mark == '~') {
                held_effect = 4;
                held_param = style.vibrato;
            }
        }
        cell.effect = static_cast<std::uint8_t>(held_effect);
        cell.param = static_cast<std::uint8_t>(held_param);
        // A style volume of 0 writes no volume, which leaves the instrument's own in force. Slide
        // targets get the style volume too, but key offs and held rows never reach this line.
        if (style.volume)
            cell.volume = volume_byte(style.volume);
    }
}

void write_echo(Pattern& pattern, int from, Voice to, int delay, int volume)
{
    require_fit(pattern, from, 0, pattern.rows, "echo source");
    // This also checks the delay: a negative one fails as the first row, and one longer than the
    // pattern fails as a negative count. A delay equal to the pattern's length passes and writes
    // nothing.
    require_fit(pattern, to.channel, delay, pattern.rows - delay, "echo");
    // Running upwards from the last row means each source row is read before it can be overwritten
    // when both channels are the same.
    for (int row = pattern.rows - 1; row >= delay; --row) {
        const Cell source = cell_at(pattern, row - delay, from);
        Cell& echo = cell_at(pattern, row, to.channel);
        // Effects are copied before the note test because vibrato and slides go on through rows
        // without a note, and the echo has to follow them there.
        echo.effect = source.effect;
        echo.param = source.param;
        if (!source.note)
            continue;
        echo.note = source.note;
        // A slide target in the echo gets no instrument or volume, so the echo bends as the lead
        // does and stays at its own level.
        if (source.note == key_off || source.effect == 3)
            continue;
        echo.instrument = static_cast<std::uint8_t>(to.instrument);
        echo.volume = volume_byte(volume);
    }
}

void write_harmony(Pattern& pattern, int from, Voice to, int volume)
{
    require_fit(pattern, from, 0, pattern.rows, "harmony source");
    require_fit(pattern, to.channel, 0, pattern.rows, "harmony");
    for (int row = 0; row < pattern.rows; ++row) {
        const Cell source = cell_at(pattern, row, from);
        Cell& voice = cell_at(pattern, row, to.channel);
        // Copied on rows without a note as well, so the lower voice keeps the lead's vibrato and
        // slides going.
        voice.effect = source.effect;
        voice.param = source.param;
        if (!source.note)
            continue;
        if (source.note == key_off) {
            voice.note = key_off;
            continue;
        }
        voice.note = static_cast<std::uint8_t>(third_below(source.note));
        // The target is already a third below the lead's, so the voice slides to it without being
        // struck again.
        if (source.effect == 3)
            continue;
        voice.instrument = static_cast<std::uint8_t>(to.instrument);
        voice.volume = volume_byte(volume);
    }
}

void write_instrument_turns(Pattern& pattern, int channel, const std::vector<int>& instruments)
{
    if (instruments.empty())
        throw ScoreError("instrument turns: no instrument");
    require_fit(pattern, channel, 0, pattern.rows, "instrument turns");
    std::size_t turn = 0;
    for (int row = 0; row < pattern.rows; ++row) {
        Cell& cell = cell_at(pattern, row, channel);
        // Only struck notes take a turn. Key offs and slide targets from write_part carry no
        // instrument, so a slide stays on the pulse it began with.
        if (!cell.instrument)
            continue;
        // With instruments 2, 10 and 11, four struck notes get 2, 10, 11 and 2. The count begins
        // again at the first instrument with each call.
        cell.instrument = static_cast<std::uint8_t>(instruments[turn % instruments.size()]);
        ++turn;
    }
}

void write_arps(Pattern& pattern, Voice voice, const Progression& chords, const std::string& rhythm)
{
    check_bar_line(rhythm, "arpeggio rhythm");
    require_fit(pattern, voice.channel, 0, static_cast<int>(chords.size()) * bar_rows, "arpeggios");
    for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        for (int step = 0; step < bar_rows; ++step) {
            Cell& cell = cell_at(pattern, bar * bar_rows + step, voice.channel);
            // Set on each row, struck or not, because the arpeggio stops on a row whose parameter
            // is 0. It relies on the cell's effect being 0, the XM arpeggio.
            cell.param = static_cast<std::uint8_t>(chord.arp);
            if (rhythm[static_cast<std::size_t>(step)] != 'x')
                continue;
            cell.note = static_cast<std::uint8_t>(pitch_of(chord.arp_root));
            cell.instrument = static_cast<std::uint8_t>(voice.instrument);
        }
    }
}

void write_bass(Pattern& pattern, Voice voice, const Progression& chords, const std::vector<std::string>& rhythms)
{
    // The bar number is taken modulo the number of rhythms, so an empty list would divide by zero.
    if (rhythms.empty())
        throw ScoreError("bass: no rhythm");
    // Every rhythm is checked, even one that a short progression would not reach.
    for (const std::string& rhythm : rhythms)
        check_bar_line(rhythm, "bass rhythm");
    require_fit(pattern, voice.channel, 0, static_cast<int>(chords.size()) * bar_rows, "bass");
    for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
        const std::string& rhythm = rhythms[static_cast<std::size_t>(bar) % rhythms.size()];
        const int root = pitch_of(chords[static_cast<std::size_t>(bar)].bass_root);
        for (int step = 0; step < bar_rows; ++step) {
            Cell& cell = cell_at(pattern, bar * bar_rows + step, voice.channel);
            const char symbol = rhythm[static_cast<std::size_t>(step)];
            if (symbol == '^')
                cell.note = key_off;
            if (symbol != 'R' && symbol != 'O' && symbol != 'F')
                continue;
            // O is twelve semitones up and F seven: from C3, note 37, they give 49 (C4) and 44
            // (G3).
            const int offset = symbol == 'O' ? 12 : symbol == 'F' ? 7 : 0;
            cell.note = static_cast<std::uint8_t>(root + offset);
            cell.instrument = static_cast<std::uint8_t>(voice.instrument);
        }
    }
}

namespace {

void write_drum_line(Pattern& pattern, const DrumKit& kit, int channel, int bar, const char* line)
{
    check_bar_line(line, "drum line");
    for (int step = 0; step < bar_rows; ++step) {
        // A symbol the kit does not list is treated as a rest. If the kit lists one twice, the
        // later entry overwrites the earlier.
        for (const DrumHit& hit : kit.hits) {
            if (hit.symbol != line[step])
                continue;
            Cell& cell = cell_at(pattern, bar * bar_rows + step, channel);
            cell.note = static_cast<std::uint8_t>(pitch_of("C4"));
            cell.instrument = static_cast<std::uint8_t>(hit.instrument);
            cell.volume = volume_byte(hit.volume);
        }
    }
}

}   // namespace

void write_drums(Pattern& pattern, const DrumKit& kit, const std::vector<DrumBar>& bars)
{
    const int rows = static_cast<int>(bars.size()) * bar_rows;
    // All three channels are checked before the first bar, so a misfit in the hats is found before
    // any kick is written.
    for (int channel : {kit.kick_channel, kit.snare_channel, kit.hats_channel})
        require_fit(pattern, channel, 0, rows, "drums");
    for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar) {
        const DrumBar& drums = bars[static_cast<std::size_t>(bar)];
        write_drum_line(pattern, kit, kit.kick_channel, bar, drums.kick);
        write_drum_line(pattern, kit, kit.snare_channel, bar, drums.snare);
        write_drum_line(pattern, kit, kit.hats_channel, bar, drums.hats);
    }
}

void write_roll(Pattern& pattern, Voice voice, int bar, int every, int from, int to)
{
    // At most half a bar between hits guarantees two or more of them, which keeps hits - 1 below
    // from being zero.
    if (every < 1 || every > bar_rows / 2)
        throw ScoreError("roll: a hit every " + std::to_string(every) + " rows");
    require_fit(pattern, voice.channel, bar * bar_rows, bar_rows, "roll");
    const int hits = bar_rows / every;
    for (int i = 0; i < hits; ++i) {
        Cell& cell = cell_at(pattern, bar * bar_rows + i * every, voice.channel);
        cell.note = static_cast<std::uint8_t>(pitch_of("C4"));
        cell.instrument = static_cast<std::uint8_t>(voice.instrument);
        // Integer steps that begin at `from` and land exactly on `to`: five hits from 10 to 50
        // give 10, 20, 30, 40 and 50.
        cell.volume = volume_byte(from + (to - from) * i / (hits - 1));
    }
}

void write_volume_ramp(Pattern& pattern, int channel, int first, int last, int from, int to)
{
    if (last < first)
        throw ScoreError("volume ramp: ends before it starts");
    require_fit(pattern, channel, first, last - first + 1, "volume ramp");
    for (int row = first; row <= last; ++row) {
        // Both end rows are included. Rows 0 to 4 from 0 to 10 give 0, 2, 5, 7 and 10, and a ramp
        // of one row takes `to`, avoiding a division by zero.
        const int volume = last == first ? to : from + (to - from) * (row - first) / (last - first);
        // Only the volume is replaced, so a ramp belongs after the writers that set volumes on the
        // same rows.
        cell_at(pattern, row, channel).volume = volume_byte(volume);
    }
}
