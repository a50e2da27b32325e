// SDL.h -- the web build's SDL 1.2: the part of its interface the engine uses, over plain memory.
//
// Emscripten's own SDL keeps every surface in a canvas and reads it back at each lock, and its
// headers are SDL 1.3's (no per-format colour key). Here a surface is a block of WebAssembly memory
// in the 32-bit format SDL 1.2 gives a 32-bit display, blits and fills work as SDL 1.2's same-format
// ones do, and only SDL_Flip leaves the memory: the finished screen goes to the page's canvas.
#pragma once
#include <cstdint>

typedef std::uint8_t Uint8;
typedef std::uint16_t Uint16;
typedef std::uint32_t Uint32;
typedef std::int16_t Sint16;
typedef std::int32_t Sint32;

constexpr Uint32 SDL_INIT_VIDEO = 0x00000020;
constexpr Uint32 SDL_INIT_AUDIO = 0x00000010;

// Surface flags, with SDL 1.2's values.
constexpr Uint32 SDL_SWSURFACE = 0x00000000;
constexpr Uint32 SDL_HWSURFACE = 0x00000001;
constexpr Uint32 SDL_SRCCOLORKEY = 0x00001000;
constexpr Uint32 SDL_RLEACCEL = 0x00004000;
constexpr Uint32 SDL_SRCALPHA = 0x00010000;
constexpr Uint32 SDL_DOUBLEBUF = 0x40000000;
constexpr Uint32 SDL_FULLSCREEN = 0x80000000;

constexpr int SDL_DISABLE = 0;
constexpr int SDL_ENABLE = 1;
constexpr Uint8 SDL_RELEASED = 0;
constexpr Uint8 SDL_PRESSED = 1;

struct SDL_Rect {
    Sint16 x, y;
    Uint16 w, h;
};

struct SDL_PixelFormat {
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 Rloss, Gloss, Bloss, Aloss;
    Uint8 Rshift, Gshift, Bshift, Ashift;
    Uint32 Rmask, Gmask, Bmask, Amask;
    Uint32 colorkey;   // the source pixel a keyed blit skips
    Uint8 alpha;
};

struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat* format;   // the surface's own
    int w, h;
    Uint16 pitch;   // bytes per row
    void* pixels;
    SDL_Rect clip_rect;   // blits and fills land inside it
    Uint32 locked;        // lock depth; a locked surface refuses blits
    int refcount;
};

struct SDL_VideoInfo {
    SDL_PixelFormat* vfmt;   // the display's own format
    int current_w, current_h;
};

enum SDLKey {
    SDLK_UNKNOWN = 0,
    SDLK_RETURN = 13,
    SDLK_ESCAPE = 27,
    SDLK_SPACE = 32,
    SDLK_UP = 273,
    SDLK_DOWN = 274,
    SDLK_RIGHT = 275,
    SDLK_LEFT = 276,
    SDLK_KP_ENTER = 271,
    SDLK_RSHIFT = 303,
    SDLK_LSHIFT = 304,
};

enum SDLMod {
    KMOD_NONE = 0x0000,
    KMOD_LSHIFT = 0x0001,
    KMOD_RSHIFT = 0x0002,
    KMOD_LALT = 0x0100,
    KMOD_RALT = 0x0200,
};
constexpr int KMOD_ALT = KMOD_LALT | KMOD_RALT;

struct SDL_keysym {
    Uint8 scancode;
    SDLKey sym;
    SDLMod mod;
    Uint16 unicode;
};

enum {
    SDL_NOEVENT = 0,
    SDL_ACTIVEEVENT,
    SDL_KEYDOWN,
    SDL_KEYUP,
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_QUIT = 12,
};

struct SDL_KeyboardEvent {
    Uint8 type;
    Uint8 which;
    Uint8 state;
    SDL_keysym keysym;
};

struct SDL_MouseMotionEvent {
    Uint8 type;
    Uint8 which;
    Uint8 state;
    Uint16 x, y;
    Sint16 xrel, yrel;
};

union SDL_Event {
    Uint8 type;
    SDL_KeyboardEvent key;
    SDL_MouseMotionEvent motion;
};

struct SDL_version {
    Uint8 major, minor, patch;
};
const SDL_version* SDL_Linked_Version();   // 1.2.15: the classic library's interface

int SDL_Init(Uint32 flags);
void SDL_Quit();   // frees every surface still alive
char* SDL_GetError();
void SDL_SetError(const char* format, ...);

const SDL_VideoInfo* SDL_GetVideoInfo();
int SDL_VideoModeOK(int width, int height, int bpp, Uint32 flags);   // 32: the only depth there is
SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int SDL_Flip(SDL_Surface* screen);   // the screen to the canvas
int SDL_ShowCursor(int toggle);
int SDL_WM_ToggleFullScreen(SDL_Surface* screen);              // the page's full screen, through the page
void SDL_WM_SetCaption(const char* title, const char* icon);   // the page names itself: nothing to do

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);

int SDL_EnableKeyRepeat(int delay, int interval);
int SDL_PollEvent(SDL_Event* event);
int SDL_PushEvent(SDL_Event* event);
