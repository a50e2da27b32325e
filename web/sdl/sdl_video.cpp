// sdl_video.cpp -- surfaces in memory, SDL 1.2's same-format blits and fills, and the flip to the canvas.
#include "base/blit_clip.h"
#include "web/sdl/SDL.h"
#include "web/sdl/sdl_web.h"
#include <cstdlib>
#include <cstring>
#include <wasm_simd128.h>

// The page's canvas takes RGBA bytes: copperline_present (library_copperline.js) puts them there.
extern "C" void copperline_present(const Uint8* rgba, int width, int height);
extern "C" void copperline_toggle_full_screen();

static SDL_Surface* screen_surface = nullptr;

// Every surface alive, so that SDL_Quit (sdl_core.cpp) can free them as the page's instance ends.
static SDL_Surface* live_surfaces[64];
static int live_count = 0;

// 32 bits in the canvas's byte order (R, G, B, unused), which the engine draws in as in any other
// 32-bit format: its pixels come from the format's masks, and its frames read back the same.
static SDL_PixelFormat display_pixel_format = {32, 4, 0, 0, 0, 8, 0, 8, 16, 0, 0xFF, 0xFF00, 0xFF0000, 0, 0, 255};
static const SDL_VideoInfo video_info = {&display_pixel_format, 640, 480};

void sdl_web_quit_video()
{
    while (live_count > 0)
        SDL_FreeSurface(live_surfaces[live_count - 1]);
    screen_surface = nullptr;
}

const SDL_VideoInfo* SDL_GetVideoInfo() { return &video_info; }

int SDL_VideoModeOK(int, int, int, Uint32) { return 32; }

int SDL_ShowCursor(int) { return SDL_DISABLE; }   // the page owns the pointer

void SDL_WM_SetCaption(const char*, const char*) {}

int SDL_WM_ToggleFullScreen(SDL_Surface* s)
{
    if (s != screen_surface)
        return 0;
    copperline_toggle_full_screen();
    s->flags ^= SDL_FULLSCREEN;
    return 1;
}

// A mask's shift and loss: where its lowest bit is, and how many of a channel's 8 bits it drops.
static void describe_mask(Uint32 mask, Uint8& shift, Uint8& loss)
{
    shift = 0;
    loss = 8;
    if (!mask)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        --loss;
    }
}

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 r, Uint32 g, Uint32 b,
                                  Uint32 a)
{
    if (depth != 32 || width < 0 || height < 0 || width > 16384 || height > 16384) {
        SDL_SetError("only 32-bit surfaces up to 16384 pixels a side");
        return nullptr;
    }
    if (live_count == int(sizeof live_surfaces / sizeof live_surfaces[0])) {
        SDL_SetError("too many surfaces");
        return nullptr;
    }
    auto* s = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
    auto* f = static_cast<SDL_PixelFormat*>(std::calloc(1, sizeof(SDL_PixelFormat)));
    const std::size_t pitch = std::size_t(width) * 4;
    void* pixels = std::calloc(pitch * std::size_t(height) + 4, 1);   // SDL 1.2 clears new pixels too
    if (!s || !f || !pixels) {
        std::free(s);
        std::free(f);
        std::free(pixels);
        SDL_SetError("out of memory");
        return nullptr;
    }
    *f = {32, 4, 0, 0, 0, 0, 0, 0, 0, 0, r, g, b, a, 0, 255};
    describe_mask(r, f->Rshift, f->Rloss);
    describe_mask(g, f->Gshift, f->Gloss);
    describe_mask(b, f->Bshift, f->Bloss);
    describe_mask(a, f->Ashift, f->Aloss);
    // No video memory here: SDL 1.2 drops SDL_HWSURFACE when it cannot place a surface there.
    s->flags = (flags & ~SDL_HWSURFACE) | (a ? SDL_SRCALPHA : 0);
    s->format = f;
    s->w = width;
    s->h = height;
    s->pitch = Uint16(pitch);
    s->pixels = pixels;
    s->clip_rect = {0, 0, Uint16(width), Uint16(height)};
    s->refcount = 1;
    live_surfaces[live_count++] = s;
    return s;
}

void SDL_FreeSurface(SDL_Surface* s)
{
    if (!s || --s->refcount > 0)
        return;
    for (int i = 0; i < live_count; ++i)
        if (live_surfaces[i] == s) {
            live_surfaces[i] = live_surfaces[--live_count];
            break;
        }
    std::free(s->pixels);
    std::free(s->format);
    std::free(s);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int, Uint32 flags)
{
    if (screen_surface)
        SDL_FreeSurface(screen_surface);
    const SDL_PixelFormat& f = display_pixel_format;
    screen_surface = SDL_CreateRGBSurface(0, width, height, 32, f.Rmask, f.Gmask, f.Bmask, 0);
    // One buffer, as SDL's software displays grant: the flip hands the canvas a copy of it.
    if (screen_surface)
        screen_surface->flags = flags & SDL_FULLSCREEN;
    return screen_surface;
}

int SDL_LockSurface(SDL_Surface* s)
{
    ++s->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* s)
{
    if (s->locked > 0)
        --s->locked;
}

int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key)
{
    if (flag & SDL_SRCCOLORKEY) {
        s->flags |= SDL_SRCCOLORKEY;
        s->format->colorkey = key;
    } else {
        s->flags &= ~SDL_SRCCOLORKEY;
        s->format->colorkey = 0;
    }
    return 0;
}

static Uint8* row_at(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

// One channel of a pixel in src's format, moved to dst's; both lose nothing at 8 bits a channel.
static Uint32 convert_pixel(Uint32 p, const SDL_PixelFormat& from, const SDL_PixelFormat& to)
{
    const Uint32 r = (p & from.Rmask) >> from.Rshift, g = (p & from.Gmask) >> from.Gshift,
                 b = (p & from.Bmask) >> from.Bshift;
    return (r << to.Rshift) | (g << to.Gshift) | (b << to.Bshift);
}

static bool same_format(const SDL_PixelFormat& a, const SDL_PixelFormat& b)
{
    return a.Rmask == b.Rmask && a.Gmask == b.Gmask && a.Bmask == b.Bmask && a.Amask == b.Amask;
}

// SDL 1.2's blitters for 32-bit surfaces without alpha: an unkeyed copy between equal formats moves
// whole pixels; a keyed blit skips pixels equal to the key and, like every converting blit, writes
// the red, green and blue channels only.
static void lower_blit(SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to)
{
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    const bool copy = !keyed && same_format(*src->format, *dst->format);
    const Uint32 key = src->format->colorkey;
    for (int j = 0; j < from.h; ++j) {
        const auto* in = reinterpret_cast<const Uint32*>(row_at(src, from.x, from.y + j));
        auto* out = reinterpret_cast<Uint32*>(row_at(dst, to.x, to.y + j));
        if (copy) {
            std::memmove(out, in, std::size_t(from.w) * 4);
            continue;
        }
        for (int i = 0; i < from.w; ++i)
            if (!keyed || in[i] != key)
                out[i] = convert_pixel(in[i], *src->format, *dst->format);
    }
}

// SDL 1.2's SDL_UpperBlit: the source rectangle cut to the source, then the destination cut to its
// clip rectangle; the rectangle that was blitted is written back into dstrect.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    if (!src || !dst) {
        SDL_SetError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    if (src->locked || dst->locked) {
        SDL_SetError("Surfaces must not be locked during blit");
        return -1;
    }
    SDL_Rect whole = {0, 0, 0, 0};
    if (!dstrect)
        dstrect = &whole;
    const SDL_Rect from = srcrect ? *srcrect : SDL_Rect{0, 0, Uint16(src->w), Uint16(src->h)};
    const BlitArea a = clip_blit(src, from, dst, dstrect->x, dstrect->y);
    dstrect->x = Sint16(a.dst_x);
    dstrect->y = Sint16(a.dst_y);
    const int w = a.w, h = a.h, sx = a.src_x, sy = a.src_y;
    if (w <= 0 || h <= 0) {
        dstrect->w = dstrect->h = 0;
        return 0;
    }
    dstrect->w = Uint16(w);
    dstrect->h = Uint16(h);
    lower_blit(src, {Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)}, dst, *dstrect);
    return 0;
}

// SDL 1.2's SDL_FillRect: the rectangle (or the whole surface) cut to the clip rectangle and
// written back.
int SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color)
{
    SDL_Rect area = dst->clip_rect;
    if (dstrect) {
        const int x0 = dstrect->x > area.x ? dstrect->x : area.x;
        const int y0 = dstrect->y > area.y ? dstrect->y : area.y;
        const int x1 = dstrect->x + dstrect->w < area.x + area.w ? dstrect->x + dstrect->w : area.x + area.w;
        const int y1 = dstrect->y + dstrect->h < area.y + area.h ? dstrect->y + dstrect->h : area.y + area.h;
        if (x1 <= x0 || y1 <= y0) {
            dstrect->w = dstrect->h = 0;
            return 0;
        }
        area = {Sint16(x0), Sint16(y0), Uint16(x1 - x0), Uint16(y1 - y0)};
        *dstrect = area;
    }
    for (int j = 0; j < area.h; ++j) {
        auto* out = reinterpret_cast<Uint32*>(row_at(dst, area.x, area.y + j));
        for (int i = 0; i < area.w; ++i)
            out[i] = color;
    }
    return 0;
}

// The display format is the canvas's byte order, R, G, B and an unused byte, so the screen goes to
// the canvas as it lies once that byte is 0xFF: a canvas premultiplies, and a 0 there would lose the
// colour. Four pixels at a time; every frame rewrites the whole screen from the star layer, and no
// pixel code reads the unused byte.
static void make_opaque(Uint8* pixels, std::size_t count)
{
    const v128_t alpha = wasm_i32x4_splat(int(0xFF000000u));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        wasm_v128_store(pixels + 4 * i, wasm_v128_or(wasm_v128_load(pixels + 4 * i), alpha));
    for (; i < count; ++i)
        pixels[4 * i + 3] = 0xFF;
}

int SDL_Flip(SDL_Surface* s)
{
    if (!s || s != screen_surface)
        return -1;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    make_opaque(pixels, std::size_t(s->w) * std::size_t(s->h));   // rows are whole: pitch is w * 4
    copperline_present(pixels, s->w, s->h);
    return 0;
}
