// stop_signals.cpp -- the stop signals' handlers: only async-signal-safe calls in here.
#include "shell/stop_signals.h"
#include "shell/frame_loop.h"
#include <csignal>
#include <ctime>
#include <unistd.h>

static const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

static timer_t watchdog;
static bool have_watchdog = false;   // set before any handler can run

static void set_action(int signal_number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : stop_signals)   // a second stop signal waits for this handler, then acts by default
        sigaddset(&action.sa_mask, s);
    sigaction(signal_number, &action, nullptr);
}

// The frame loop did not come back: X has stopped answering, and SDL_Quit would wait on it too.
// The kernel closes the display connection and the sound device; the X server frees the window.
static void on_watchdog(int)
{
    static const char line[] =
        "copperline: the display did not answer after the stop signal; ending without closing it\n";
    const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(1);
}

static void arm_watchdog()
{
    set_action(SIGALRM, on_watchdog);
    if (!have_watchdog) {
        alarm(1);
        return;
    }
    struct itimerspec when = {};
    when.it_value.tv_sec = stop_watchdog_ms / 1000;
    when.it_value.tv_nsec = stop_watchdog_ms % 1000 * 1000000;
    timer_settime(watchdog, 0, &when, nullptr);
}

static void on_stop_signal(int)
{
    request_stop();
    for (int s : stop_signals)
        set_action(s, SIG_DFL);
    arm_watchdog();
}

void install_stop_signals()
{
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    have_watchdog = timer_create(CLOCK_MONOTONIC, &event, &watchdog) == 0;
    // SDL would turn SIGINT and SIGTERM into SDL_QUIT, which the intro ignores; it leaves ours alone.
    for (int s : stop_signals) {
        struct sigaction current = {};
        sigaction(s, nullptr, &current);
        if (s == SIGHUP && current.sa_handler == SIG_IGN)
            continue;
        set_action(s, on_stop_signal);
    }
}

void disarm_stop_watchdog()
{
    alarm(0);
    if (have_watchdog) {
        const struct itimerspec never = {};
        timer_settime(watchdog, 0, &never, nullptr);
    }
}
