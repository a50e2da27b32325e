// starfield.h -- the stars flying at the viewer; only the star steps write into the star layer.
#pragma once
#include <SDL.h>

constexpr int star_table_size = 1000;                  // the star count: records seeded and stepped
constexpr int star_history = 10;                       // positions kept per star, slot 0 newest
constexpr int star_trail_length = star_history - 1;    // points a star shows; its oldest is erased
constexpr int star_seed_draws = 3 * star_table_size;   // draws seed_stars takes: x, y, z per star
constexpr int star_spawn_spread = 1200;                // x and y spawn from -600 to 599
constexpr double star_far_depth = 20000.0;             // where stars spawn; seeded depths lie below

// One star's last positions. When a step begins, slot 0 is where the star moves on from and slot k
// (1..star_trail_length) the point plotted k steps before, so the last slot is the one this step erases.
struct Star {
    double x[star_history];   // right is positive, within star_spawn_spread of 0 when spawned
    double y[star_history];   // down is positive, likewise
    double z[star_history];   // depth, 9..star_far_depth once stepped; 0 marks an empty slot
};

// Where a stored position lands on the layer; either coordinate may lie off it.
struct StarPixel {
    int sx;
    int sy;
};

// The star table: zero until seed_stars, back to zero at reset_starfield.
struct StarField {
    Star stars[star_table_size];
    int count = star_table_size;   // stars stepped per frame; tests and benchmarks may lower it
};

StarField& star_field();   // the one table; outside starfield.cpp only tests and benchmarks write it

// Fills slot 0 of every record from the first star_seed_draws draws of next_random; start_intro runs
// it once, before frame 1.
void seed_stars();

// The table as at program start: every slot empty, every star stepped.
void reset_starfield();

// The frame's star step: the first count stars stepped in order into scene.star_layer, which is then
// copied whole onto the screen. The opaque layer is the frame's background and the only thing that
// clears the screen.
void step_starfield();

// Respawns, erases the point of star_trail_length steps ago, advances by controls.star_speed, plots,
// shifts the history. The layer is a locked surface; a layer outside the display format, indices
// outside the table and points outside the layer are left alone.
void step_star(SDL_Surface* layer, int index);

// Writes grey_ramp of the depth's brightness at (sx, sy) of a locked layer, or nothing when the point
// is off it.
void plot_star(SDL_Surface* layer, int sx, int sy, int depth);

// The one projection of the erase and the plot, so an erase hits the very pixel plotted from the same
// position. z must not be 0.
StarPixel project_star(double x, double y, double z);
