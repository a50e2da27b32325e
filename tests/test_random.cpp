// test_random.cpp -- the one random source.
#include "base/random.h"
#include <gtest/gtest.h>

TEST(Random, FirstValuesFromTheStartingState)
{
    // These are the first values of the Microsoft C runtime's rand() from seed 1. No state is set
    // here, so nothing in the process may have drawn before.
    const int expected[] = {41, 18467, 6334, 26500};
    for (int value : expected)
        EXPECT_EQ(next_random(), value);
}

TEST(Random, StaysWithinFifteenBitsAndReplaysFromAState)
{
    set_random_state(0xDEADBEEF);
    int first[64];
    for (int& v : first) {
        v = next_random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    set_random_state(0xDEADBEEF);
    for (int v : first)
        EXPECT_EQ(next_random(), v);
}
