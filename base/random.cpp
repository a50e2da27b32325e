// random.cpp -- the one random source.
#include "base/random.h"

// Each draw advances one shared state, so restoring a state replays its sequence.
static std::uint32_t random_state = 1;

int next_random()
{
    random_state = random_state * 214013u + 2531011u;
    // From state 1, the new state 2745024 gives 41.
    return int((random_state >> 16) & 0x7FFF);
}

void set_random_state(std::uint32_t state) { random_state = state; }
