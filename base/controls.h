// controls.h -- the viewer's tunables; only apply_event changes them, the effects read them.
#pragma once
#include <SDL.h>
#include <cstdint>

// The ranges the viewer can move the controls through, and the steps they move by.
constexpr std::int32_t slowest_stars = 20;   // star_speed, depth units per frame
constexpr std::int32_t fastest_stars = 100;
constexpr std::int32_t mouse_per_star_speed = 8;   // pixels of mouse motion per unit of star_speed
constexpr std::int32_t fastest_scroll = 15;        // scroll_speed runs 0..fastest_scroll, below a big cell's width
constexpr std::int32_t scroll_step = 1;            // per key press or repeat
constexpr double wave_limit = 400.0;               // wave_amplitude and wave_period run -wave_limit..wave_limit
constexpr double wave_step = 5.0;                  // per key press or repeat

struct Controls {
    std::int32_t star_speed = slowest_stars;   // slowest_stars..fastest_stars
    std::int32_t scroll_speed = 2;             // 0..fastest_scroll, pixels the big text moves per frame
    double wave_amplitude = 110.0;             // -wave_limit..wave_limit, factor of the wave's sine and tangent
    double wave_period = 100.0;                // -wave_limit..wave_limit, divisor of the phase inside the sine
    std::int32_t tan_wave = 0;                 // 0 or 1: the tangent term is added to the wave
};

extern Controls controls;   // lives for the whole run, starts as Controls{} (the values above)

// Alt+Enter (either Enter key): true for the press that switches between window and full screen,
// false for its key repeats; enter_held remembers the press until its release.
bool is_full_screen_toggle(const SDL_Event& event, bool& enter_held);

// SDL 1.2 on X11 measures a display's first pointer motion from (0, 0): its xrel is where the
// pointer happens to sit, not a move. True for that first motion, which only places the pointer;
// pointer_placed remembers it until the show ends. Scripted motions are moves from the start.
bool is_pointer_placement(const SDL_Event& event, bool& pointer_placed);

// Applies one event to c; sets quit on Escape. Every other type (SDL_QUIT included) is ignored.
void apply_event(Controls& c, const SDL_Event& event, bool& quit);
