// host_window.h -- the X window another program made for the intro (XScreenSaver's, or the root):
// found, measured and drawn into frame by frame. Xlib's calls live here alone, so the web page's
// build leaves this out.
#pragma once

// The default screen's root window on DISPLAY; 0 when no display answers.
unsigned long root_window();

// The window's size in pixels; false when the display or the window is gone.
bool host_window_size(unsigned long window, int& width, int& height);

// SDL 1.2 gives the window a colormap of its own and frees it at SDL_Quit, which leaves the window
// none: on the root, every window made afterwards with its parent's colormap would be refused. The
// window's colormap is noted before SDL starts and set back after it has quit.
void note_host_colormap(unsigned long window);
void restore_host_colormap(unsigned long window);

// Runs frames, paced as run_frame_loop, into the window start_intro was given: each frame follows
// the window's size and shows the picture enlarged. Until a stop signal or the window is gone.
void run_hosted_frame_loop(unsigned long window);

// Closes the display connection the two look-ups opened.
void close_host_display();
