// frame_loop.cpp -- one pass is one frame; the layer order reads top to bottom.
#include "shell/frame_loop.h"
#include "assets/scene.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/pacing.h"
#include "shell/surface_copy.h"
#include <csignal>

static volatile std::sig_atomic_t stop_requested = 0;

void request_stop() { stop_requested = 1; }

static bool drain_events()
{
    static bool enter_held = false;
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {   // always emptied, also after an Escape
        if (is_full_screen_toggle(event, enter_held))
            toggle_full_screen();
        apply_event(controls, event, quit);
    }
    return quit || stop_requested;
}

void draw_star_layer()
{
    SDL_Surface* layer = scene.star_layer;
    if (SDL_LockSurface(layer) == 0) {   // without the pixels there is nothing to step into
        for (int i = 0; i < star_count; ++i)
            step_star(layer, i);
        SDL_UnlockSurface(layer);
    }
    copy_opaque(layer, screen);   // the opaque background clears the screen
}

bool run_frame()
{
    const bool quit = drain_events();
    draw_star_layer();
    step_bar_scroller();
    step_logo();
    step_sine_scroller();
    SDL_Flip(screen);
    return quit;
}

void run_frame_loop()
{
    FramePacer pacer = {steady_now_ns()};
    for (;;) {
        if (run_frame())
            return;
        sleep_ns(pace_frame(pacer, steady_now_ns()));   // SDL's flip does not wait for the retrace
    }
}
