// placeholder until the effects land
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
int star_count = 1000;
void seed_stars() {}
void step_star(SDL_Surface*, int) {}
void step_bar_scroller() {}
void step_logo() {}
void step_sine_scroller() {}
