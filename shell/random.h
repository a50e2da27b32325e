// random.h -- the program's one random source: stars first, then the logo, in a fixed order.
#pragma once
#include <cstdint>

// Linear congruential generator, 0..32767; the state starts at 1 and is never reseeded by the intro.
int next_random();

// Only for tests and the capture tool, which replay a run from its start.
void set_random_state(std::uint32_t state);
