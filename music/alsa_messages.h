// alsa_messages.h -- keeps the ALSA library's own diagnostics off the viewer's terminal.
#pragma once

// On a machine without a sound card, ALSA (under SDL's audio) prints a page of "ALSA lib ..."
// lines to standard error before SDL reports the failure that leaves the intro silent. Called
// before SDL's audio starts; does nothing in a build without ALSA.
void silence_alsa_messages();
