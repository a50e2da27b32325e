// frame_loop.cpp -- one pass is one frame; the layer order reads top to bottom.
#include "shell/frame_loop.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/pacing.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include <csignal>

static volatile std::sig_atomic_t stop_requested = 0;
static bool enter_held = false;   // an Alt+Enter press until its release
// run_frame_loop reads a real display's events, whose first motion only places the pointer; the
// capture's and the page's motions are moves they computed themselves, from their first on.
static bool display_events = false;
static bool pointer_placed = false;
static bool viewer_steers = true;
static bool viewer_input = true;   // off in a window another program made, which owns the input

void set_viewer_steering(bool steers) { viewer_steers = steers; }

void set_viewer_input(bool reads) { viewer_input = reads; }

void request_stop() { stop_requested = 1; }

void reset_frame_loop()
{
    stop_requested = 0;
    enter_held = false;
    display_events = false;
    pointer_placed = false;
    viewer_steers = true;
    viewer_input = true;
}

static bool drain_events()
{
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {   // always emptied, also after an Escape
        if (!viewer_input)
            continue;
        if (display_events && is_pointer_placement(event, pointer_placed))
            continue;
        if (is_full_screen_toggle(event, enter_held))
            toggle_full_screen();
        // Without steering every event still goes through apply_event, for its Escape, but moves a
        // copy that is thrown away.
        Controls unsteered = controls;
        apply_event(viewer_steers ? controls : unsteered, event, quit);
    }
    return quit || stop_requested;
}

bool run_frame()
{
    const bool quit = drain_events();
    step_starfield();
    step_bar_scroller();
    step_logo();
    step_sine_scroller();
    SDL_Flip(screen);
    return quit;
}

void run_frame_loop()
{
    FramePacer pacer = {steady_now_ns()};
    display_events = true;
    for (;;) {
        if (run_frame())
            return;
        sleep_ns(pace_frame(pacer, steady_now_ns()));   // SDL's flip does not wait for the retrace
    }
}
