// display.h -- the display surface and its pixel format; open_display (or open_enlarged_display)
// writes them once, all else reads.
#pragma once
#include <SDL.h>
#include <cstdint>

constexpr int screen_width = 640;
constexpr int screen_height = 480;

// Channel layout of the display surface, captured once by open_display.
struct DisplayFormat {
    std::int32_t depth;   // bits per pixel actually obtained
    std::int32_t bytes_per_pixel;
    std::int32_t r_loss, g_loss, b_loss;
    std::int32_t r_shift, g_shift, b_shift;
    std::uint32_t r_mask, g_mask, b_mask;
};

// The 640x480 picture the frames draw on: SDL's own screen, owned by SDL until SDL_Quit; in another
// program's window a surface of ours, shown enlarged (show_enlarged) and freed by close_display.
extern SDL_Surface* screen;
extern DisplayFormat display_format;
extern std::uint32_t grey_ramp[256];   // entry i: display pixel of grey (i, i, i)
extern std::uint32_t key_colour;       // display pixel of magenta, the transparent colour

// Opens the 640x480 double-buffered display; 1 on success, 0 when SDL refuses every mode tried.
int open_display(bool full_screen, int width, int height, int requested_depth);

// Another program's window (SDL_WINDOWID set before SDL's video starts), window_width x
// window_height pixels: SDL's screen takes the window's size and depth, and screen is a 640x480
// surface in its format. 1 on success, 0 when SDL refuses the mode or the surface.
int open_enlarged_display(int window_width, int window_height);

// The window has a new size: SDL's screen follows it and the picture is placed anew on black.
// 1 when nothing changed or the mode was set, 0 when SDL refused it.
int follow_window_size(int window_width, int window_height);

// Copies the picture into the window, enlarged, and shows the window.
void show_enlarged();

// Frees what open_enlarged_display made beside SDL's own screen; nothing after open_display.
void close_display();

// Switches the open display between window and full screen where the video driver can
// (SDL_WM_ToggleFullScreen); the cursor shows in the window only. Same surface, same format.
void toggle_full_screen();

// Copies a surface's format into display_format and builds grey_ramp and key_colour.
void capture_display_format(const SDL_PixelFormat& format);

// True for the formats the pixel code writes: depth 15/16 at 2 bytes, depth 32 at 4 bytes.
bool pixel_format_supported(int depth, int bytes_per_pixel);

std::uint32_t display_pixel(int r, int g, int b);

// True for a surface the program may address itself: the display format's depth, bytes per pixel
// and masks, no alpha mask.
bool in_display_format(const SDL_Surface* s);

// The one test of the pixel width: 4-byte pixels (depth 32) or 2-byte ones (depth 15 or 16). Pixel
// code chooses its std::uint32_t or std::uint16_t path by it, once per call or per row.

inline bool wide_pixels() { return display_format.bytes_per_pixel == 4; }

// A surface in the display's depth and masks, alpha mask 0.
SDL_Surface* create_display_surface(Uint32 flags, int width, int height);
