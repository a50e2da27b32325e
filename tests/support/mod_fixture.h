// mod_fixture.h -- a tiny four-channel Protracker module written from nothing, for the kit's tests:
// one looped square-wave sample and one pattern of notes, the song a few orders long.
#pragma once
#include <vector>

// A valid "M.K." module of orders patterns in a row (each the same pattern); notes every fourth row.
std::vector<unsigned char> make_mod(int orders = 2);
