// fuzz_input.cpp -- the input reader shared by every fuzz target.
#include "fuzz/fuzz_input.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a fuzz input into typed values through one cursor, pos, which the take functions advance,
// so the order of a target's calls is the layout of its input. The wider reads are built on
// take_u8, which at the end gives zero and leaves pos where it is.
FuzzInput fuzz_input(const std::uint8_t* bytes, std::size_t size) { return FuzzInput{bytes, size, 0}; }

std::size_t bytes_left(const FuzzInput& in) { return in.size - in.pos; }

std::uint8_t take_u8(FuzzInput& in) { return in.pos < in.size ? in.bytes[in.pos++] : 0; }

std::uint16_t take_u16(FuzzInput& in)
{
    const std::uint16_t low = take_u8(in);
    // The low half is read in its own statement because the operands of | have no fixed evaluation
    // order.
    return std::uint16_t(low | take_u8(in) << 8);
}

std::int32_t take_i32(FuzzInput& in)
{
    const std::uint32_t low = take_u16(in);
    return std::int32_t(low | std::uint32_t(take_u16(in)) << 16);
}

double take_double(FuzzInput& in)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(take_u8(in)) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// For 1..64, a byte of 200 gives 1 + 200 % 64 = 9.
int take_range(FuzzInput& in, int lo, int hi) { return lo + take_u8(in) % (hi - lo + 1); }

int take_depth(FuzzInput& in)
{
    static const int depths[] = {15, 16, 32};
    return depths[take_u8(in) % 3];
}

std::size_t take_bytes(FuzzInput& in, std::size_t count, const std::uint8_t** out)
{
    // This clamp keeps pos at or below size, so the unsigned subtraction in bytes_left cannot
    // wrap.
    const std::size_t n = count < bytes_left(in) ? count : bytes_left(in);
    *out = in.bytes + in.pos;
    in.pos += n;
    return n;
}

void fuzz_fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
