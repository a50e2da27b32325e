// logo.h -- the bouncing logo; step_logo blits it straight onto the screen.
#pragma once

constexpr int logo_floor_y = 344;   // screen row of the logo's top edge when it rests on the floor

// The flight of the logo's top edge above the floor line; lives for the whole run, written only by
// step_logo (tests may set it through logo_bounce to start from a chosen flight).
struct LogoBounce {
    double flight_time = 0.0;     // since the last launch; +0.15 per frame, 0 at each relaunch
    double launch_speed = 70.0;   // upward speed at launch, a whole 30..94 after the first landing
    double gravity = 9.8;         // constant
};

LogoBounce& logo_bounce();   // the one flight state; outside logo.cpp only tests write it

// The state as at program start.
void reset_logo();

// Advances the flight, relaunches with a new random speed once the logo has come down through the
// floor, and blits scene.logo onto screen, centred horizontally. Needs scene.logo and screen.
void step_logo();
