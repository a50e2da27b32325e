// bare_flip.cpp -- the least a program showing frames on X can cost: an SDL 1.2 window of the given
// size that draws nothing and flips at frames_per_second, until SIGTERM (SDL's SDL_QUIT). bench/root_x11.sh measures
// the intro on the root window next to it.
// usage: bare_flip WIDTH HEIGHT
#include "base/pacing.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_flip WIDTH HEIGHT\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_flip: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(std::atoi(argv[1]), std::atoi(argv[2]), 0, SDL_SWSURFACE);
    if (!screen) {
        std::fprintf(stderr, "bare_flip: SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    FramePacer pacer = {steady_now_ns()};
    for (bool quit = false; !quit;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        SDL_Flip(screen);
        sleep_ns(pace_frame(pacer, steady_now_ns()));
    }
    SDL_Quit();
    return 0;
}
