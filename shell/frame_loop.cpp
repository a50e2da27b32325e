// frame_loop.cpp -- one pass is one frame; the layer order reads top to bottom.
#include "shell/frame_loop.h"
#include "assets/scene.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/drawn_over.h"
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

// The stars stepped into the layer; copy, a locked surface or null, takes every write as well.
static void step_stars(SDL_Surface* layer, SDL_Surface* copy)
{
    if (SDL_LockSurface(layer) != 0)
        return;   // without the pixels there is nothing to step into
    step_stars_mirrored(layer, copy);
    SDL_UnlockSurface(layer);
}

void draw_star_layer()
{
    SDL_Surface* layer = scene.star_layer;
    // The opaque background clears the screen. Copied before the steps, with the steps writing into
    // both, it leaves the same pixels as the steps and then the copy. Where the screen still holds the
    // frame before, only what was drawn over the layer needs copying back.
    if (copies_opaque_whole(layer, screen)) {
        copy_layer_under_drawing(layer, screen);
        if (SDL_LockSurface(screen) == 0) {
            step_stars(layer, screen);
            SDL_UnlockSurface(screen);
            return;
        }
    }
    forget_drawn_over(screen);   // SDL's own copy may be cut by a clip rectangle
    step_stars(layer, nullptr);
    copy_opaque(layer, screen);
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
