// scripted_input.cpp -- viewer inputs written as text, and their events pushed frame by frame.
#include "shell/scripted_input.h"
#include "shell/frame_loop.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

// Turns text entries into ranges of frames that each carry one ready-made SDL event, then replays
// them. Entries are parsed first, the whole list is checked for crowded frames, and only then is
// run_scripted_frame called once per frame. It pushes the events into SDL's queue, where run_frame
// finds them like real input. The cursor holds indices into the list, so the list must stay
// unchanged while a cursor is in use.
struct KeyName {
    const char* name;
    SDLKey sym;
    bool shift;
};

// The keys the intro's controls answer to; see the Controls table in README.md.
static const KeyName key_names[] = {
    {"left", SDLK_LEFT, false},   {"right", SDLK_RIGHT, false},   {"up", SDLK_UP, false},
    {"down", SDLK_DOWN, false},   {"shift+up", SDLK_UP, true},    {"shift+down", SDLK_DOWN, true},
    {"space", SDLK_SPACE, false}, {"escape", SDLK_ESCAPE, false},
};

int parse_whole_number(const std::string& text, std::int64_t& value)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so an older
    // error would otherwise refuse a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll skips leading white space by itself, hence the test of the first character. A
    // leading sign passes. On failure value keeps what it held.
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return 0;
    value = v;
    return 1;
}

static int parse_frames(const std::string& text, std::int64_t& first, std::int64_t& last)
{
    // The search starts at the second character, so a leading minus belongs to the first number:
    // "10-20" splits into 10 and 20, while "-5" is read as -5 and refused by the range test below.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!parse_whole_number(text, first))
            return 0;
        last = first;
    } else if (!parse_whole_number(text.substr(0, dash), first) || !parse_whole_number(text.substr(dash + 1), last)) {
        return 0;
    }
    return first >= 0 && last >= first && last <= last_script_frame;
}

// Fills only the fields set here; the caller passes a zeroed event. The modifier travels inside
// the event because apply_key reads Shift from there.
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
    // xrel is a signed 16-bit field, so the range is tested before the cast; 32768 would otherwise
    // wrap to -32768.
    if (!parse_whole_number(amount, dx) || dx < -32768 || dx > 32767)
        return 0;
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = Sint16(dx);
    return 1;
}

int parse_input_entry(const std::string& entry, std::vector<ScriptedInput>& inputs, std::string& error)
{
    const std::size_t first_colon = entry.find(':');
    // A missing first colon is passed on as npos, so one test covers both. Later colons stay in
    // the value.
    const std::size_t second_colon = first_colon == std::string::npos ? first_colon : entry.find(':', first_colon + 1);
    if (second_colon == std::string::npos) {
        error = "input '" + entry + "' is not FRAME:key:NAME or FRAME:mouse:DX";
        return 0;
    }
    std::int64_t first = 0, last = 0;
    if (!parse_frames(entry.substr(0, first_colon), first, last)) {
        error = "input '" + entry + "' has no frame number (0 to " + std::to_string(last_script_frame) +
                ", or a range FIRST-LAST)";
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
    // Reached only when every part was good, so a refused entry leaves the list as it was.
    inputs.push_back({first, last, event});
    return 1;
}

// A sweep over where the ranges begin and end.
int check_inputs_per_frame(const std::vector<ScriptedInput>& inputs, std::string& error)
{
    std::vector<std::pair<std::int64_t, int>> edges;   // (frame, +1 where a range begins, -1 after it ends)
    edges.reserve(inputs.size() * 2);
    for (const ScriptedInput& in : inputs) {
        edges.push_back({in.first, 1});
        // Ranges include their last frame, so the end counts one frame later: 5-10 and 11-20 meet
        // at 11, where -1 is applied before +1 and the count stays at 1.
        edges.push_back({in.last + 1, -1});
    }
    std::sort(edges.begin(), edges.end());   // at one frame the ends (-1) come before the beginnings
    int covering = 0;
    for (const auto& edge : edges) {
        covering += edge.second;
        if (covering > max_inputs_per_frame) {
            error =
                "more than " + std::to_string(max_inputs_per_frame) + " inputs at frame " + std::to_string(edge.first);
            return 0;
        }
    }
    return 1;
}

bool run_scripted_frame(const std::vector<ScriptedInput>& inputs, InputCursor& cursor, std::int64_t frame)
{
    // Builds the start order on the first call, while by_start is still empty. Later calls find
    // the sizes equal and skip it.
    if (cursor.by_start.size() != inputs.size()) {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            cursor.by_start.push_back(i);
        std::stable_sort(cursor.by_start.begin(), cursor.by_start.end(),
                         [&](std::size_t a, std::size_t b) { return inputs[a].first < inputs[b].first; });
    }
    const std::size_t before = cursor.active.size();
    // Each index joins the active list once, so a frame looks only at inputs that begin now or are
    // still running, not at the whole list.
    while (cursor.next < cursor.by_start.size() && inputs[cursor.by_start[cursor.next]].first <= frame)
        cursor.active.push_back(cursor.by_start[cursor.next++]);
    // The order given holds among a frame's inputs. The list stays in that order as ended inputs
    // leave it, so it needs sorting only when inputs have joined it.
    if (cursor.active.size() != before)
        std::sort(cursor.active.begin(), cursor.active.end());
    // Compacts the list in place: kept never runs ahead of the reading position, so no unread
    // index is overwritten.
    std::size_t kept = 0;
    for (std::size_t index : cursor.active) {
        if (inputs[index].last < frame)
            continue;
        SDL_Event event = inputs[index].event;
        SDL_PushEvent(&event);   // check_inputs_per_frame keeps a frame's inputs below the queue's size
        cursor.active[kept++] = index;
    }
    cursor.active.resize(kept);
    // The events must be queued by now, since run_frame drains the queue before it draws.
    return run_frame();
}
