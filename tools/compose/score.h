// score.h -- the song "chip huora": its patterns, order and tempo.
#pragma once
#include <string>

#include "xm_writer.h"

// The note number of a name such as "A4" or "C#5" (C-4 = 49); 0 for anything else.
int note_number(const std::string& name);

// The whole module, instruments included.
Module make_song();
