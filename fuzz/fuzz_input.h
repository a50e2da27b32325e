// fuzz_input.h -- reads a fuzz input front to back: a few header fields, then the rest as bytes.
// Every read past the end gives zeros, so any input, even an empty one, is a complete case.
#pragma once
#include <cstddef>
#include <cstdint>

struct FuzzInput {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t pos;   // next unread byte; never above size
};

FuzzInput fuzz_input(const std::uint8_t* bytes, std::size_t size);

std::uint8_t take_u8(FuzzInput& in);
std::uint16_t take_u16(FuzzInput& in);   // little-endian
std::int32_t take_i32(FuzzInput& in);    // little-endian, any bit pattern
double take_double(FuzzInput& in);       // the raw 8 bytes: NaN, infinities and denormals included

// A value in lo..hi (inclusive) from one byte.
int take_range(FuzzInput& in, int lo, int hi);

// A display depth the pixel code writes, 15, 16 or 32, from one byte.
int take_depth(FuzzInput& in);

// Up to count of the next bytes (fewer at the end); returns how many were taken, *out points at them.
std::size_t take_bytes(FuzzInput& in, std::size_t count, const std::uint8_t** out);

std::size_t bytes_left(const FuzzInput& in);

// Prints what broke and aborts, which libFuzzer reports as a crash with the input saved.
[[noreturn]] void fuzz_fail(const char* what);
