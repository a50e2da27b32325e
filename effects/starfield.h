// starfield.h -- the star table; only step_star writes into the star layer.
#pragma once
#include <SDL.h>

constexpr int star_table_size = 1000;                 // the star count: records seeded and stepped
constexpr int star_history = 10;                      // positions kept per star, slot 0 newest
constexpr int star_trail_length = star_history - 1;   // points a star shows; its oldest is erased
constexpr int star_seed_draws = 3 * star_table_size;  // draws seed_stars takes: x, y, z per star
constexpr int star_spawn_spread = 1200;               // x and y spawn from -600 to 599
constexpr double star_far_depth = 20000.0;            // where stars spawn; seeded depths lie below

// One star's last positions. When a step begins, slot 0 is where the star moves on from and slot k
// (1..star_trail_length) the point plotted k steps before, so the last slot is the one this step erases.
struct Star {
    double x[star_history];   // right is positive, within star_spawn_spread of 0 when spawned
    double y[star_history];   // down is positive, likewise
    double z[star_history];   // depth, 9..star_far_depth once stepped; 0 marks an empty slot
};

// Where a stored position lands on the 640 x 480 layer; either coordinate may lie off it.
struct StarPixel {
    int sx;
    int sy;
};

extern Star stars[star_table_size];   // static lifetime, zero until seed_stars
extern int star_count;                // stars stepped per frame, star_table_size; tests may lower it

// Fills slot 0 of every record from the first star_seed_draws draws of next_random; start_intro runs
// it once, before frame 1.
void seed_stars();

// Respawns, erases the point of star_trail_length steps ago, advances by controls.star_speed, plots,
// shifts the history. The layer is a locked 640 x 480 surface in the display format; indices outside
// the table are ignored.
void step_star(SDL_Surface* layer, int index);

// step_star for stars 0 to star_count - 1 in order, with every pixel written into the layer written
// at the same place into copy too: a locked surface of the layer's format that covers 640 x 480 (the
// screen the layer has just been copied onto), or null for none. The frame's star step.
void step_stars_mirrored(SDL_Surface* layer, SDL_Surface* copy);

// Writes grey_ramp of the depth's brightness at (sx, sy), or nothing when the point is off the layer.
void plot_star(SDL_Surface* layer, int sx, int sy, int depth);

// The one projection of the erase and the plot, so an erase hits the very pixel plotted from the same
// position. z must not be 0.
StarPixel project_star(double x, double y, double z);
