// starfield.h -- the star table; only step_star writes into the star layer.
#pragma once
#include <SDL.h>

constexpr int star_history = 10;   // slot 0 newest, slot 9 oldest
constexpr int star_table_size = 1000;

struct Star {
    double x[star_history];   // right is positive
    double y[star_history];   // down is positive
    double z[star_history];   // depth; 0 marks an empty slot
};

extern Star stars[star_table_size];
extern int star_count;             // stars stepped per frame, 1000

void seed_stars();
void step_star(SDL_Surface* layer, int index);          // layer locked by the caller
void plot_star(SDL_Surface* layer, int sx, int sy, int depth);
