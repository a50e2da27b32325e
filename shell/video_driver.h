// video_driver.h -- SDL's video started on a display that shows a picture; start-up's first step.
#pragma once

// Starts SDL's video on a driver that shows a picture: the one SDL_VIDEODRIVER names, or else the
// first display SDL finds, never its text-mode or off-screen fall-backs. 1 on success; 0 with
// SDL_GetError() saying why ("DISPLAY is not set" where that is the cause).
int init_video();
