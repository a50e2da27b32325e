// base64.cpp -- three bytes to four digits, the last group padded with '='.
#include "kit/base64.h"
#include <algorithm>
#include <cstdint>

std::string base64(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        // Missing bytes count as zero, so the last group never reads past size.
        const std::uint32_t group = std::uint32_t(bytes[i]) << 16 | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        // A group of n bytes yields n + 1 digits and '=' for the rest: the single byte 0x4D
        // becomes 0x4D0000, whose first two digits are 19 and 16, giving "TQ==".
        for (int k = 0; k < 4; ++k)
            out += k <= int(std::min<std::size_t>(left, 3)) ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string data_url(const std::string& type, const std::vector<unsigned char>& bytes)
{
    return "data:" + type + ";base64," + base64(bytes.data(), bytes.size());
}
