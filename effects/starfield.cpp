// starfield.cpp -- the stars flying at the viewer, each erasing its own point of star_trail_length frames before.
#include "effects/starfield.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/pixels.h"
#include "base/random.h"
#include "base/surface_copy.h"
#include <cstdint>
#include <cstring>

static StarField field;

StarField& star_field() { return field; }

// The projection's centre is a fixed point of the effect, not the layer's.
constexpr int centre_x = 320;
constexpr int centre_y = 240;
constexpr double focal_length = 8192.0;

constexpr double far_depth = star_far_depth;
constexpr double respawn_below = 10.0;   // a star nearer than this is sent back to far_depth
constexpr double nearest_depth = 9.0;    // an advance never goes nearer; empty slots stay at 0
constexpr int spawn_spread = star_spawn_spread;

static double spawn_coordinate() { return double(next_random() % spawn_spread - spawn_spread / 2); }

void seed_stars()
{
    // Every record, whatever count says, so the random sequence after seeding never changes.
    for (Star& s : field.stars) {
        s.x[0] = spawn_coordinate();
        s.y[0] = spawn_coordinate();
        s.z[0] = double(next_random() % int(far_depth));
    }
}

void reset_starfield() { field = StarField{}; }

StarPixel project_star(double x, double y, double z)
{
    const double k = -1.0 / z;
    return {centre_x - int(k * x * focal_length), centre_y - int(k * y * focal_length)};
}

static int star_brightness(int depth)
{
    // 64-bit so that no depth handed to plot_star can overflow the product.
    const std::int64_t b = 256 - (std::int64_t(depth) * 256) / std::int64_t(far_depth);
    return b < 0 ? 0 : b > 255 ? 255 : int(b);
}

// Pixel is the word of the pixel width rule, chosen once per public call rather than per write.
template <typename Pixel>
static void write_pixel(SDL_Surface* layer, int sx, int sy, std::uint32_t value)
{
    if (sx >= 0 && sy >= 0 && sx < layer->w && sy < layer->h)
        *pixel_at<Pixel>(layer, sx, sy) = Pixel(value);
}

template <typename Pixel>
static void plot_star_as(SDL_Surface* layer, int sx, int sy, int depth)
{
    write_pixel<Pixel>(layer, sx, sy, grey_ramp[star_brightness(depth)]);
}

void plot_star(SDL_Surface* layer, int sx, int sy, int depth)
{
    if (!in_display_format(layer))
        return;
    if (wide_pixels())
        plot_star_as<std::uint32_t>(layer, sx, sy, depth);
    else
        plot_star_as<std::uint16_t>(layer, sx, sy, depth);
}

static void respawn_if_near(Star& s)
{
    if (s.z[0] >= respawn_below)
        return;
    s.x[0] = spawn_coordinate();   // x before y: the draw order is part of every run's sequence
    s.y[0] = spawn_coordinate();
    s.z[0] = far_depth;   // the old trail stays in slots 1.. and is erased point by point
}

// Slots 0..8 into 1..9. Through a copy of fixed size, which the compiler keeps in registers: a
// memmove of the overlapping slots is a library call per array, three thousand a frame.
static void shift_slots(double (&slots)[star_history])
{
    double kept[star_history - 1];
    std::memcpy(kept, &slots[0], sizeof kept);
    std::memcpy(&slots[1], kept, sizeof kept);
}

static void shift_history(Star& s)
{
    shift_slots(s.x);
    shift_slots(s.y);
    shift_slots(s.z);
}

// Every step but the shift of the history.
template <typename Pixel>
static void move_and_draw(SDL_Surface* layer, Star& s)
{
    respawn_if_near(s);
    constexpr int oldest = star_trail_length;
    if (s.z[oldest] != 0.0) {   // empty during the first frames: nothing was plotted from it
        const StarPixel old = project_star(s.x[oldest], s.y[oldest], s.z[oldest]);
        write_pixel<Pixel>(layer, old.sx, old.sy, 0);
    }
    s.z[0] -= double(controls.star_speed);
    if (s.z[0] < nearest_depth)
        s.z[0] = nearest_depth;
    const StarPixel now = project_star(s.x[0], s.y[0], s.z[0]);
    plot_star_as<Pixel>(layer, now.sx, now.sy, int(s.z[0]));
}

template <typename Pixel>
static void step_stars_as(SDL_Surface* layer, int count)
{
    for (int i = 0; i < count; ++i)
        move_and_draw<Pixel>(layer, field.stars[i]);
    // The shifts in a pass of their own, once the pixels are written: a star reads no record but its
    // own. Shifted star by star, their stores (a dozen a star) would queue behind the pixel writes,
    // which mostly miss the caches, and fill the store queue within a few stars.
    for (int i = 0; i < count; ++i)
        shift_history(field.stars[i]);
}

void step_star(SDL_Surface* layer, int index)
{
    if (index < 0 || index >= star_table_size || !in_display_format(layer))
        return;
    if (wide_pixels())
        move_and_draw<std::uint32_t>(layer, field.stars[index]);
    else
        move_and_draw<std::uint16_t>(layer, field.stars[index]);
    shift_history(field.stars[index]);
}

void step_starfield()
{
    SDL_Surface* layer = scene.star_layer;
    if (!layer)
        return;   // the scene was not made
    const int count = field.count < 0 ? 0 : field.count > star_table_size ? star_table_size : field.count;
    if (in_display_format(layer) && SDL_LockSurface(layer) == 0) {
        if (wide_pixels())
            step_stars_as<std::uint32_t>(layer, count);
        else
            step_stars_as<std::uint16_t>(layer, count);
        SDL_UnlockSurface(layer);
    }
    copy_opaque(layer, screen);
}
