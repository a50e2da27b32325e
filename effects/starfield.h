// starfield.h -- the star table; only step_star writes into the star layer.
#pragma once
#include <SDL.h>

constexpr int star_history = 10;   // slot 0 newest, slot 9 oldest
constexpr int star_table_size = 1000;

// One star's last positions. When a step begins, slot 0 is where the star moves on from and slot k
// (1..9) the point plotted k steps before, so slot 9 is the one this step erases.
struct Star {
    double x[star_history];   // right is positive, -600..599 when spawned
    double y[star_history];   // down is positive, -600..599 when spawned
    double z[star_history];   // depth, 9..20000 once stepped; 0 marks an empty slot
};

// Where a stored position lands on the 640 x 480 layer; either coordinate may lie off it.
struct StarPixel {
    int sx;
    int sy;
};

extern Star stars[star_table_size];   // static lifetime, zero until seed_stars
extern int star_count;                // stars stepped per frame, 1000; never above star_table_size

// Fills slot 0 of all 1000 records from the first 3000 draws of next_random; run once, before frame 1.
void seed_stars();

// Respawns, erases the point of nine steps ago, advances by controls.star_speed, plots, shifts the
// history. The layer is a locked 640 x 480 surface in the display format; indices outside the table
// are ignored.
void step_star(SDL_Surface* layer, int index);

// Writes grey_ramp of the depth's brightness at (sx, sy), or nothing when the point is off the layer.
void plot_star(SDL_Surface* layer, int sx, int sy, int depth);

// The one projection of the erase and the plot, so an erase hits the very pixel plotted from the same
// position. z must not be 0.
StarPixel project_star(double x, double y, double z);
