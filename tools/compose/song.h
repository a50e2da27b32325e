// song.h -- "copperline", the intro's song: its patterns, order and tempo.
#pragma once
#include "xm_writer.h"

// Bars of sixteen rows at speed 6 and 140 BPM: 6 * 2.5 / 140 s a row, four bars a pattern.
constexpr int song_speed = 6;
constexpr int song_bpm = 140;
constexpr int song_lead_channel = 0;   // the channel the lead's line is written on

// The whole module, instruments included. Throws ScoreError if a part does not fit its pattern.
Module make_song();
