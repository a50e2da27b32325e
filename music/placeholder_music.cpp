// placeholder until playback lands
#include "music/music.h"
std::uint32_t music_handle = 0;
int open_audio() { return 0; }
int play_music(const void*, std::int32_t) { return 0; }
void close_music() {}
