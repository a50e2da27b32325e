// placeholder until the effects land
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
void step_bar_scroller() {}
void step_sine_scroller() {}
