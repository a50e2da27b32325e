// scripted_input.h -- viewer inputs written as text ("FRAME[-LAST]:key:NAME", "FRAME[-LAST]:mouse:DX")
// and pushed before the frames they name; the capture tool and the web page's test mode drive the
// intro's frames through these.
#pragma once
#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The longest run of frames off-line, in the capture and the page's test mode alike: an hour of
// frames is a typo, not a wish.
constexpr double longest_offline_seconds = 3600.0;

constexpr int max_inputs_per_frame = 100;   // SDL's event queue holds 128; leave it room
constexpr std::int64_t last_script_frame = 100000000;

// One event the viewer would have caused, pushed before run_frame of each frame in first..last
// (a held key repeats once a frame). A range costs one entry, however many frames it spans.
struct ScriptedInput {
    std::int64_t first;   // 0-based frames; frame n is shown at n / frames_per_second seconds
    std::int64_t last;
    SDL_Event event;   // a key press or a mouse motion, as the intro's controls read them
};

// Parses one entry, appending one range; 1 on success, 0 with a one-line reason in error.
int parse_input_entry(const std::string& entry, std::vector<ScriptedInput>& inputs, std::string& error);

// 1 when at most max_inputs_per_frame ranges cover any one frame; else 0 with the frame in error.
int check_inputs_per_frame(const std::vector<ScriptedInput>& inputs, std::string& error);

// A whole decimal number and nothing else (no sign of space around it); 1 on success.
int parse_whole_number(const std::string& text, std::int64_t& value);

// Which inputs act now; advanced by run_scripted_frame only.
struct InputCursor {
    std::vector<std::size_t> by_start;   // input indices ordered by first frame
    std::size_t next = 0;                // the next of by_start to begin
    std::vector<std::size_t> active;     // inputs begun and not yet over, at most a frame's worth
};

// Pushes the inputs whose ranges hold this frame, in the order given, runs the intro's frame and
// returns true when it asked to quit. Frames must come in order from 0, on inputs that passed
// check_inputs_per_frame.
bool run_scripted_frame(const std::vector<ScriptedInput>& inputs, InputCursor& cursor, std::int64_t frame);
