// controls.h -- the viewer's tunables; only apply_event changes them, the effects read them.
#pragma once
#include <SDL.h>
#include <cstdint>

struct Controls {
    std::int32_t star_speed = 20;     // 20..100, depth units a star falls per frame
    std::int32_t scroll_speed = 2;    // 0..15, pixels the big text moves per frame
    double wave_amplitude = 110.0;    // -400..400, factor of the wave's sine and tangent
    double wave_period = 100.0;       // -400..400, divisor of the phase inside the sine
    std::int32_t tan_wave = 0;        // 0 or 1: the tangent term is added to the wave
};

extern Controls controls;   // lives for the whole run, starts at the values above

// Applies one event to c; sets quit on Escape. Every other type (SDL_QUIT included) is ignored.
void apply_event(Controls& c, const SDL_Event& event, bool& quit);
