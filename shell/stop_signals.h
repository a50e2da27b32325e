// stop_signals.h -- SIGINT, SIGTERM and SIGHUP end the intro: the first asks the frame loop to stop,
// a second ends the process at once, and a stop that never comes is cut short by a watchdog.
#pragma once

// How long the first signal waits for the frame loop and the shutdown before the watchdog ends the
// process: a frame and a shutdown take a few milliseconds.
constexpr long stop_watchdog_ms = 750;

// The first SIGINT, SIGTERM or SIGHUP calls request_stop and arms the watchdog; from then on each of
// the three has its default action, so a second one ends the process. When the watchdog fires (a
// stalled X server keeps the frame from finishing and SDL from closing), it prints one line and exits
// with status 1 at once: no SDL call can end while the display does not answer. A SIGHUP ignored when
// the program starts (nohup) stays ignored.
void install_stop_signals();

// The intro has shut down: the watchdog must not fire after all.
void disarm_stop_watchdog();
