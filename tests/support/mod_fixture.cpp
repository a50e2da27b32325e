// mod_fixture.cpp -- the Protracker layout: title, 31 sample headers, the order list, "M.K.", the
// patterns (64 rows of 4 channels of 4 bytes), then the sample data. Integers are big-endian.
#include "tests/support/mod_fixture.h"
#include <string>

namespace {

void put_be16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void put_text(std::vector<unsigned char>& out, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}

constexpr unsigned sample_words = 16;              // 32 bytes: one square-wave period
const unsigned periods[] = {428, 381, 339, 320};   // C, D, E, F of octave 2

}   // namespace

std::vector<unsigned char> make_mod(int orders)
{
    std::vector<unsigned char> out;
    put_text(out, "kit test", 20);
    for (int s = 0; s < 31; ++s) {
        put_text(out, s == 0 ? "square" : "", 22);
        put_be16(out, s == 0 ? sample_words : 0);
        out.push_back(0);                           // finetune
        out.push_back(s == 0 ? 48 : 0);             // volume
        put_be16(out, 0);                           // loop start
        put_be16(out, s == 0 ? sample_words : 1);   // loop length: the whole sample
    }
    out.push_back(static_cast<unsigned char>(orders));
    out.push_back(127);
    for (int i = 0; i < 128; ++i)
        out.push_back(0);   // every order plays pattern 0
    put_text(out, "M.K.", 4);
    for (int row = 0; row < 64; ++row)
        for (int channel = 0; channel < 4; ++channel) {
            const bool note = channel == 0 && row % 4 == 0;
            const unsigned period = note ? periods[(row / 4) % 4] : 0;
            out.push_back(static_cast<unsigned char>((period >> 8) & 0x0F));   // sample 1's high bits are 0
            out.push_back(static_cast<unsigned char>(period));
            out.push_back(note ? 0x10 : 0);   // sample 1, no effect
            out.push_back(0);
        }
    for (unsigned i = 0; i < 2 * sample_words; ++i)
        out.push_back(i < sample_words ? 0x40 : 0xC0);
    return out;
}
