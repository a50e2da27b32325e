// host_window.cpp -- one Xlib connection of our own beside SDL's, for the look-ups SDL 1.2 lacks.
#include "shell/host_window.h"
#include "base/display.h"
#include "base/pacing.h"
#include "shell/frame_loop.h"
#include <X11/Xlib.h>

static Display* host_display = nullptr;   // opened by the first look-up, closed by close_host_display
static bool window_missing = false;       // set by the error handler during one look-up
static Colormap host_colormap = None;     // the window's own, from before SDL started

static Display* open_host_display()
{
    if (!host_display)
        host_display = XOpenDisplay(nullptr);
    return host_display;
}

unsigned long root_window()
{
    Display* d = open_host_display();
    return d ? DefaultRootWindow(d) : 0;
}

// Xlib's own handler ends the process on any error; a window that is gone is an answer here.
static int note_missing_window(Display*, XErrorEvent*)
{
    window_missing = true;
    return 0;
}

// Xlib's call comes back with the request's error, if any, caught by note_missing_window.
static bool window_attributes(unsigned long window, XWindowAttributes& attributes)
{
    Display* d = open_host_display();
    if (!d)
        return false;
    window_missing = false;
    XErrorHandler previous = XSetErrorHandler(note_missing_window);
    const Status got = XGetWindowAttributes(d, Window(window), &attributes);
    XSetErrorHandler(previous);
    return got && !window_missing;
}

// One round trip a frame: the geometry alone, not the attributes' two requests.
bool host_window_size(unsigned long window, int& width, int& height)
{
    Display* d = open_host_display();
    if (!d)
        return false;
    window_missing = false;
    XErrorHandler previous = XSetErrorHandler(note_missing_window);
    Window root = None;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    const Status got = XGetGeometry(d, Window(window), &root, &x, &y, &w, &h, &border, &depth);
    XSetErrorHandler(previous);
    if (!got || window_missing)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

void note_host_colormap(unsigned long window)
{
    XWindowAttributes attributes = {};
    host_colormap = window_attributes(window, attributes) ? attributes.colormap : None;
}

void restore_host_colormap(unsigned long window)
{
    XWindowAttributes attributes = {};
    if (host_colormap == None || !window_attributes(window, attributes) || attributes.colormap == host_colormap)
        return;
    XSetWindowColormap(host_display, Window(window), host_colormap);
    XSync(host_display, False);
}

void run_hosted_frame_loop(unsigned long window)
{
    FramePacer pacer = {steady_now_ns()};
    for (;;) {
        int width = 0, height = 0;
        if (!host_window_size(window, width, height) || !follow_window_size(width, height))
            return;
        if (run_frame())
            return;
        show_enlarged();   // run_frame's flip of the picture, not SDL's screen, showed nothing
        sleep_ns(pace_frame(pacer, steady_now_ns()));
    }
}

void close_host_display()
{
    if (host_display)
        XCloseDisplay(host_display);
    host_display = nullptr;
}
