// sdl_events.cpp -- SDL 1.2's event queue and key repeat, fed by the page.
#include "web/sdl/sdl_web.h"
#include <emscripten.h>

constexpr int queue_size = 128;   // SDL 1.2's: it holds one event less

static SDL_Event queue[queue_size];
static int head = 0, tail = 0;

// SDL 1.2's repeat of the last key pressed: nothing before the delay, then one event each time
// more than the interval has passed since the last one, counted at each poll.
struct KeyRepeat {
    int delay = 0, interval = 0;   // ms; a delay of 0 turns repeat off
    double since = 0;              // ms; 0 while no key repeats
    bool waiting_first = false;
    SDL_Event event = {};
};
static KeyRepeat repeat;

double sdl_web_ticks_ms() { return emscripten_get_now(); }

void sdl_web_quit_events()
{
    head = tail = 0;
    repeat = KeyRepeat{};
}

int SDL_PushEvent(SDL_Event* event)
{
    const int next = (tail + 1) % queue_size;
    if (next == head)
        return -1;
    queue[tail] = *event;
    tail = next;
    return 0;
}

static void check_key_repeat()
{
    if (repeat.since == 0)
        return;
    const double now = sdl_web_ticks_ms();
    const double waited = now - repeat.since;
    if (repeat.waiting_first) {
        if (waited > repeat.delay) {
            repeat.since = now;
            repeat.waiting_first = false;
        }
    } else if (waited > repeat.interval) {
        repeat.since = now;
        SDL_PushEvent(&repeat.event);
    }
}

int SDL_PollEvent(SDL_Event* event)
{
    check_key_repeat();
    if (head == tail)
        return 0;
    if (event) {
        *event = queue[head];
        head = (head + 1) % queue_size;
    }
    return 1;
}

int SDL_EnableKeyRepeat(int delay, int interval)
{
    if (delay < 0 || interval < 0) {
        SDL_SetError("negative key repeat");
        return -1;
    }
    repeat.delay = delay;
    repeat.interval = interval;
    repeat.since = 0;
    return 0;
}

static bool is_modifier(SDLKey sym) { return sym == SDLK_LSHIFT || sym == SDLK_RSHIFT; }

void sdl_web_key(SDLKey sym, SDLMod mod, bool down)
{
    SDL_Event event = {};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    // Modifiers neither repeat nor stop the key that does.
    if (!is_modifier(sym)) {
        if (down && repeat.delay) {
            repeat.event = event;
            repeat.since = sdl_web_ticks_ms();
            repeat.waiting_first = true;
        } else if (!down && repeat.since != 0 && repeat.event.key.keysym.sym == sym) {
            repeat.since = 0;
        }
    }
    SDL_PushEvent(&event);
}

void sdl_web_mouse_motion(int dx)
{
    SDL_Event event = {};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = Sint16(dx < -32768 ? -32768 : dx > 32767 ? 32767 : dx);
    SDL_PushEvent(&event);
}
