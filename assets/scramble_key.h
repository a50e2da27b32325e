// scramble_key.h -- the archive's 7-byte repeating key, shared by the packer and the reader.
#pragma once

constexpr char scramble_key[] = "cOpP3r!";
static_assert(sizeof scramble_key == 8, "seven key bytes and the terminator");
