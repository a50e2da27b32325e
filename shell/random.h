// random.h -- the program's one random source: stars first, then the logo, in a fixed order.
#pragma once
#include <cstdint>

// Linear congruential generator, 0..32767; the state starts at 1 and is never reseeded by the intro.
int next_random();

// Tests only: puts the source back to a state (1 replays a run from its start). Each run of the
// intro, the capture tool included, starts in a fresh process at 1.
void set_random_state(std::uint32_t state);
