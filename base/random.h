// random.h -- the program's one random source: stars first, then the logo, in a fixed order.
#pragma once
#include <cstdint>

// Linear congruential generator, 0..32767; the state starts at 1 and is set again only by a stop.
int next_random();

// Puts the source back to a state: stop_intro sets 1, which replays a run from its start; tests set
// others.
void set_random_state(std::uint32_t state);
