// logo.h -- the bouncing logo; step_logo blits it straight onto the screen.
#pragma once

struct LogoBounce {
    double flight_time = 0.0;    // since the last launch; +0.15 per frame
    double launch_speed = 70.0;  // upward speed at launch, 30..94 after the first landing
    double gravity = 9.8;
};

LogoBounce& logo_bounce();   // the one flight state, for tests and the capture tool

void step_logo();
