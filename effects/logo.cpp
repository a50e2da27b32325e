// logo.cpp -- the logo thrown up again at every landing with a random speed.
#include "effects/logo.h"
#include "assets/scene.h"
#include "base/display.h"
#include "base/random.h"
#include "base/surface_copy.h"
#include <SDL.h>

static LogoBounce bounce;

LogoBounce& logo_bounce() { return bounce; }

void reset_logo() { bounce = LogoBounce{}; }

constexpr int floor_y = logo_floor_y;
constexpr double frame_time = 0.15;   // flight time per frame; there is no clock
constexpr int lowest_launch = 30;
constexpr int launch_choices = 65;   // launch speeds 30..94

static int flight_height(const LogoBounce& b)
{
    const double t = b.flight_time;
    return int((t * b.launch_speed) - (((b.gravity * t) * t) * 0.5));
}

void step_logo()
{
    const int height = flight_height(bounce);
    bounce.flight_time += frame_time;
    SDL_Surface* logo = scene.logo;
    const Sint16 x = Sint16((screen_width - logo->w) / 2);
    const Sint16 y = Sint16(floor_y - height);
    // Heights from -1 to 0 truncate to 0, so the landing shows only once the logo is a pixel below
    // the floor; that frame still draws it there, and the next flight starts from the floor.
    if (y > floor_y) {
        bounce.launch_speed = double(next_random() % launch_choices + lowest_launch);
        bounce.flight_time = 0.0;
    }
    // The whole logo, colour-keyed and clipped at the screen's edges, as SDL_UpperBlit would put it.
    copy_keyed(logo, screen, x, y);
}
