// host_window_maker.cpp -- stands in for XScreenSaver in the tests: opens a plain X window of the
// given size, prints its id in hex on standard output and keeps it until killed.
// usage: host_window_maker WIDTH HEIGHT
#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: host_window_maker WIDTH HEIGHT\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "host_window_maker: no display\n");
        return 1;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, width, height, 0, 0, WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, w, "host_window_maker");
    XMapWindow(d, w);
    XSync(d, False);
    std::printf("0x%lx\n", w);
    std::fflush(stdout);
    for (;;) {   // the server keeps the window while this connection lives
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
        }
        usleep(50000);
    }
}
