// temporaries.h -- the kit's temporaries beside what they become, ".NAME.PID.part" for a file and
// "NAME.PID.part" for a folder: their names, the stop signals that end a write so that it removes
// its own, and the ones a run that could not (SIGKILL, a crash) left behind.
#pragma once
#include <string>
#include <vector>

enum class TemporaryKind { file, folder };

// This process's temporary for path, in path's folder.
std::string temporary_name(const std::string& path, TemporaryKind kind);

// The temporaries for path that no running copperline-kit is writing: their process has ended, or
// its number now belongs to another program. Only names of the kit's own pattern, of that kind.
std::vector<std::string> stale_temporaries(const std::string& path, TemporaryKind kind);

// From here on SIGINT, SIGTERM and SIGHUP (unless ignored, as nohup leaves it) are only noted: the
// write under way sees stop_signal_caught(), removes its temporary and fails.
void catch_stop_signals();
int stop_signal_caught();          // the signal noted, 0 for none
std::string stop_signal_fault();   // "stopped by SIGTERM"

// Ends the process by the noted signal, as if it had not been caught; returns when none was noted.
void end_by_caught_signal();
