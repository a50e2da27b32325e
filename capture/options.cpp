// options.cpp -- the capture tool's options and the input script format.
#include "capture/options.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

constexpr double longest_capture_seconds = 3600.0;   // an hour of frames: a typo, not a wish
constexpr std::int64_t last_script_frame = 100000000;

struct KeyName {
    const char* name;
    SDLKey sym;
    bool shift;
};

// The keys the intro's controls answer to; see the Controls table in README.md.
static const KeyName key_names[] = {
    {"left", SDLK_LEFT, false},  {"right", SDLK_RIGHT, false},    {"up", SDLK_UP, false},
    {"down", SDLK_DOWN, false},  {"shift+up", SDLK_UP, true},     {"shift+down", SDLK_DOWN, true},
    {"space", SDLK_SPACE, false}, {"escape", SDLK_ESCAPE, false},
};

bool names_mp4(const std::string& output)
{
    if (output.size() < 4)
        return false;
    std::string tail = output.substr(output.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".mp4";
}

// Whole decimal integer, nothing else; 1 on success.
static int parse_integer(const std::string& text, std::int64_t& value)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return 0;
    value = v;
    return 1;
}

static int parse_frames(const std::string& text, std::int64_t& first, std::int64_t& last)
{
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!parse_integer(text, first))
            return 0;
        last = first;
    } else if (!parse_integer(text.substr(0, dash), first) || !parse_integer(text.substr(dash + 1), last)) {
        return 0;
    }
    return first >= 0 && last >= first && last <= last_script_frame;
}

static int key_event(const std::string& name, SDL_Event& event)
{
    for (const KeyName& k : key_names)
        if (name == k.name) {
            event.type = SDL_KEYDOWN;
            event.key.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = k.sym;
            event.key.keysym.mod = k.shift ? KMOD_LSHIFT : KMOD_NONE;
            return 1;
        }
    return 0;
}

static int mouse_event(const std::string& amount, SDL_Event& event)
{
    std::int64_t dx = 0;
    if (!parse_integer(amount, dx) || dx < -32768 || dx > 32767)
        return 0;
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = Sint16(dx);
    return 1;
}

int parse_input_entry(const std::string& entry, std::vector<ScriptedInput>& inputs, std::string& error)
{
    const std::size_t first_colon = entry.find(':');
    const std::size_t second_colon = first_colon == std::string::npos ? first_colon : entry.find(':', first_colon + 1);
    if (second_colon == std::string::npos) {
        error = "input '" + entry + "' is not FRAME:key:NAME or FRAME:mouse:DX";
        return 0;
    }
    std::int64_t first = 0, last = 0;
    if (!parse_frames(entry.substr(0, first_colon), first, last)) {
        error = "input '" + entry + "' has no frame number (0 or more, or a range FIRST-LAST)";
        return 0;
    }
    const std::string kind = entry.substr(first_colon + 1, second_colon - first_colon - 1);
    const std::string value = entry.substr(second_colon + 1);
    SDL_Event event{};
    if (kind == "key" && !key_event(value, event)) {
        error = "input '" + entry + "': unknown key (left, right, up, down, shift+up, shift+down, space, escape)";
        return 0;
    }
    if (kind == "mouse" && !mouse_event(value, event)) {
        error = "input '" + entry + "': mouse motion must be a whole number of pixels, -32768..32767";
        return 0;
    }
    if (kind != "key" && kind != "mouse") {
        error = "input '" + entry + "': the kind must be key or mouse";
        return 0;
    }
    for (std::int64_t f = first; f <= last; ++f)
        inputs.push_back({f, event});
    return 1;
}

// A script file: entries separated by white space, '#' to the end of a line is a comment.
static int read_input_script(const std::string& path, std::vector<ScriptedInput>& inputs, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input script " + path;
        return 0;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string entry;
        while (words >> entry)
            if (!parse_input_entry(entry, inputs, error)) {
                error = path + ": " + error;
                return 0;
            }
    }
    return 1;
}

static int parse_seconds(const std::string& text, double& seconds)
{
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(v))
        return 0;
    // At least one frame: anything that rounds to no frame at all is refused.
    if (v * capture_fps < 0.5 || v > longest_capture_seconds)
        return 0;
    seconds = v;
    return 1;
}

static int parse_depth(const std::string& text, std::int32_t& depth)
{
    std::int64_t v = 0;
    if (!parse_integer(text, v) || (v != 16 && v != 32))
        return 0;
    depth = std::int32_t(v);
    return 1;
}

static int check_inputs_per_frame(std::vector<ScriptedInput>& inputs, std::string& error)
{
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    std::size_t run = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        run = (i > 0 && inputs[i].frame == inputs[i - 1].frame) ? run + 1 : 1;
        if (run > std::size_t(max_inputs_per_frame)) {
            error = "more than " + std::to_string(max_inputs_per_frame) + " inputs at frame " +
                    std::to_string(inputs[i].frame);
            return 0;
        }
    }
    return 1;
}

// The option that takes a value: its value, or a reason in error when the command line ends.
static const char* option_value(int argc, const char* const* argv, int& i, std::string& error)
{
    if (i + 1 >= argc) {
        error = std::string("option ") + argv[i] + " needs a value";
        return nullptr;
    }
    return argv[++i];
}

static int parse_one(int argc, const char* const* argv, int& i, CaptureOptions& o, std::string& error)
{
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
        o.help = true;
        return 1;
    }
    if (arg == "--version") {
        o.version = true;
        return 1;
    }
    if (arg == "--frames-only") {
        o.frames_only = true;
        return 1;
    }
    if (arg == "--seconds" || arg == "--depth" || arg == "--input" || arg == "--script") {
        const char* value = option_value(argc, argv, i, error);
        if (!value)
            return 0;
        if (arg == "--seconds" && !parse_seconds(value, o.seconds)) {
            error = "--seconds wants a length from one frame (1/" + std::to_string(capture_fps) + ") to " +
                    std::to_string(int(longest_capture_seconds)) + " seconds, not '" + value + "'";
            return 0;
        }
        if (arg == "--depth" && !parse_depth(value, o.depth)) {
            error = std::string("--depth wants 16 or 32, not '") + value + "'";
            return 0;
        }
        if (arg == "--input")
            return parse_input_entry(value, o.inputs, error);
        if (arg == "--script")
            return read_input_script(value, o.inputs, error);
        return 1;
    }
    if (arg.size() > 1 && arg[0] == '-') {
        error = "unknown option " + arg;
        return 0;
    }
    if (!o.output.empty()) {
        error = "more than one output path: " + o.output + " and " + arg;
        return 0;
    }
    o.output = arg;
    return 1;
}

int parse_capture_options(int argc, const char* const* argv, CaptureOptions& options, std::string& error)
{
    CaptureOptions o;
    for (int i = 1; i < argc; ++i)
        if (!parse_one(argc, argv, i, o, error))
            return 0;
    if (o.frames_only && names_mp4(o.output)) {
        error = "--frames-only writes a folder, not the MP4 file " + o.output;
        return 0;
    }
    if (!o.frames_only && !o.output.empty() && !names_mp4(o.output)) {
        error = "the output " + o.output + " must end in .mp4 (or add --frames-only for a folder)";
        return 0;
    }
    if (!check_inputs_per_frame(o.inputs, error))
        return 0;
    options = o;
    return 1;
}

const char* capture_usage()
{
    return "usage: copperline-capture [OPTIONS] [OUTPUT.mp4]\n"
           "       copperline-capture --frames-only [OPTIONS] [FOLDER]\n"
           "       copperline-capture --help | --version\n"
           "  --seconds S         length of the capture (default: one pass of the song)\n"
           "  --depth 16|32       display depth the frames are drawn at (default 32)\n"
           "  --input ENTRY       a viewer input: FRAME[-LAST]:key:NAME or FRAME[-LAST]:mouse:DX\n"
           "                      (keys: left right up down shift+up shift+down space escape)\n"
           "  --script FILE       input entries from a file, '#' starts a comment\n"
           "  --frames-only       numbered PNG frames and soundtrack.wav in FOLDER\n"
           "Without OUTPUT: copperline.mp4, or the folder copperline-frames when ffmpeg is missing.\n";
}
