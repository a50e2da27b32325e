// display.cpp -- opens the display and captures the pixel format every surface and pixel uses.
#include "base/display.h"
#include "base/enlarge.h"

SDL_Surface* screen = nullptr;
// In another program's window only: SDL's screen, and where the picture lies on it.
static SDL_Surface* window_surface = nullptr;
static Placement placement = {};
DisplayFormat display_format = {};
std::uint32_t grey_ramp[256];
std::uint32_t key_colour = 0;

bool pixel_format_supported(int depth, int bytes_per_pixel)
{
    return ((depth == 15 || depth == 16) && bytes_per_pixel == 2) || (depth == 32 && bytes_per_pixel == 4);
}

bool in_display_format(const SDL_Surface* s)
{
    const DisplayFormat& d = display_format;
    const SDL_PixelFormat* f = s->format;
    return pixel_format_supported(f->BitsPerPixel, f->BytesPerPixel) && f->BitsPerPixel == d.depth &&
           f->BytesPerPixel == d.bytes_per_pixel && f->Rmask == d.r_mask && f->Gmask == d.g_mask &&
           f->Bmask == d.b_mask && f->Amask == 0;
}

std::uint32_t display_pixel(int r, int g, int b)
{
    const DisplayFormat& f = display_format;
    return (std::uint32_t(r >> f.r_loss) << f.r_shift) | (std::uint32_t(g >> f.g_loss) << f.g_shift) |
           (std::uint32_t(b >> f.b_loss) << f.b_shift);
}

void capture_display_format(const SDL_PixelFormat& p)
{
    display_format = {p.BitsPerPixel, p.BytesPerPixel, p.Rloss, p.Gloss, p.Bloss, p.Rshift,
                      p.Gshift,       p.Bshift,        p.Rmask, p.Gmask, p.Bmask};
    for (int i = 0; i < 256; ++i)
        grey_ramp[i] = display_pixel(i, i, i);
    key_colour = display_pixel(255, 0, 255);
}

// The display's own depth, which SDL would also take for 0 (SDL_VideoModeOK refuses 0 itself).
static int current_depth()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
}

// SDL emulates a depth the display lacks with a shadow surface and converts at flip. The pixel code
// writes 15, 16 and 32 bits only, so any other depth (8, 24, negative) becomes 32.
static int usable_depth(int width, int height, int requested_depth, Uint32 flags)
{
    if (requested_depth == 0)
        requested_depth = current_depth();
    if (requested_depth == 15 || requested_depth == 16 || requested_depth == 32)
        return requested_depth;
    const int offered = SDL_VideoModeOK(width, height, requested_depth, flags);
    return offered == 15 || offered == 16 ? offered : 32;
}

// The pitch check catches a driver that sizes its buffer by whole bytes of depth (15 / 8 = 1).
static bool surface_supported(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return pixel_format_supported(f->BitsPerPixel, f->BytesPerPixel) && s->pitch >= s->w * f->BytesPerPixel;
}

static SDL_Surface* set_mode(int width, int height, int requested_depth, Uint32 flags)
{
    const int depth = usable_depth(width, height, requested_depth, flags);
    SDL_Surface* s = SDL_SetVideoMode(width, height, depth, flags);
    // Some SDL builds refuse 15 bits outright; 32 is always emulated.
    if ((!s || !surface_supported(s)) && depth != 32)
        s = SDL_SetVideoMode(width, height, 32, flags);
    if (s && !surface_supported(s)) {
        SDL_SetError("no 15-, 16- or 32-bit mode (got %d bits)", s->format->BitsPerPixel);
        return nullptr;
    }
    return s;
}

int open_display(bool full_screen, int width, int height, int requested_depth)
{
    const Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF | (full_screen ? SDL_FULLSCREEN : 0);
    SDL_Surface* s = set_mode(width, height, requested_depth, flags);
    if (!s)
        return 0;
    screen = s;
    if (full_screen)
        SDL_ShowCursor(SDL_DISABLE);
    // The screen surface's own format: the video info's vfmt still names the hardware format when
    // SDL shadows the requested depth.
    capture_display_format(*screen->format);
    return 1;
}

void toggle_full_screen()
{
    if (!SDL_WM_ToggleFullScreen(screen))
        return;   // the driver cannot: the display stays as it is
    SDL_ShowCursor((screen->flags & SDL_FULLSCREEN) ? SDL_DISABLE : SDL_ENABLE);
}

SDL_Surface* create_display_surface(Uint32 flags, int width, int height)
{
    const DisplayFormat& f = display_format;
    return SDL_CreateRGBSurface(flags, width, height, f.depth, f.r_mask, f.g_mask, f.b_mask, 0);
}

// The black around the picture is drawn once per size: the frames write only the placement.
static void place_on_black()
{
    placement = place_picture(screen_width, screen_height, window_surface->w, window_surface->h);
    SDL_FillRect(window_surface, nullptr, 0);
}

// A software surface, single-buffered: the black stays in it from one frame to the next.
static SDL_Surface* set_window_mode(int width, int height) { return set_mode(width, height, 0, SDL_SWSURFACE); }

int open_enlarged_display(int window_width, int window_height)
{
    SDL_Surface* s = set_window_mode(window_width, window_height);
    if (!s)
        return 0;
    capture_display_format(*s->format);
    screen = create_display_surface(SDL_SWSURFACE, screen_width, screen_height);
    if (!screen)
        return 0;
    window_surface = s;
    place_on_black();
    return 1;
}

int follow_window_size(int window_width, int window_height)
{
    if (window_width == window_surface->w && window_height == window_surface->h)
        return 1;
    SDL_Surface* s = set_window_mode(window_width, window_height);
    if (!s)
        return 0;
    window_surface = s;   // the window's visual, so the format it had
    place_on_black();
    return 1;
}

void show_enlarged()
{
    if (SDL_LockSurface(window_surface) != 0)
        return;
    enlarge_picture(screen, window_surface, placement);
    SDL_UnlockSurface(window_surface);
    SDL_Flip(window_surface);
}

void close_display()
{
    if (!window_surface)
        return;
    SDL_FreeSurface(screen);
    screen = nullptr;
    window_surface = nullptr;
}
