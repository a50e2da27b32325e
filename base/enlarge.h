// enlarge.h -- the 640x480 picture enlarged by whole pixels into a window of any size; only
// enlarge_picture writes into the window's surface, and only inside the placement it is given.
#pragma once
#include <SDL.h>

// Where the picture goes in a window: the largest whole factor that fits, at least 1, centred. A
// window smaller than the picture shows the picture's centre at 1x.
struct Placement {
    int factor;                 // 1.., window pixels per picture pixel, across and down
    int window_x, window_y;     // the enlarged picture's top left in the window
    int picture_x, picture_y;   // the first picture pixel shown (above 0 only in a smaller window)
    int width, height;          // the part of the window the picture covers, in window pixels
};

Placement place_picture(int picture_width, int picture_height, int window_width, int window_height);

// Copies picture into window at placement, each pixel a factor x factor block (nearest neighbour).
// Both surfaces in the display format, unlocked or locked by the caller; the window outside the
// placement is left as it is.
void enlarge_picture(const SDL_Surface* picture, SDL_Surface* window, const Placement& placement);
