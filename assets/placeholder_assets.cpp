// placeholder until the archive reader, bitmap loader and scene land
#include "assets/archive.h"
#include "assets/bitmap.h"
#include "assets/scene.h"
Scene scene = {};
unsigned char* archive_fetch(const char*, std::int32_t*) { return nullptr; }
SDL_Surface* load_bitmap(const char*, bool, bool) { return nullptr; }
void setup_bar_strips() {}
int setup_scene() { return 0; }
