// alsa_messages.cpp -- ALSA's error hook, pointed at a function that drops the message. The hook
// is global to the one libasound in the process, the same one SDL's audio driver uses.
#include "music/alsa_messages.h"

#ifdef COPPERLINE_ALSA
#include <alsa/asoundlib.h>

static void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa_messages() { snd_lib_error_set_handler(drop_alsa_message); }
#else
void silence_alsa_messages() {}
#endif
