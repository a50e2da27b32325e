// bar_scroller.cpp -- the bar's two strips, each frame copied into one another bar_shift pixels to the left.
#include "effects/bar_scroller.h"
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/display.h"
#include "base/surface_copy.h"
#include "effects/glyph_map.h"

constexpr int no_character = -1;

static BarScroll bar_state;

BarScroll& bar_scroll() { return bar_state; }

void reset_bar_scroller() { bar_state = BarScroll{}; }

static SDL_Rect rect(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = Sint16(x);
    r.y = Sint16(y);
    r.w = Uint16(w);
    r.h = Uint16(h);
    return r;
}

// The strips and the clean bar are opaque and go through copy_opaque_area, row copies that leave
// what SDL's copy blit leaves at a fraction of its cost; only the keyed glyph is SDL's blit.
// SDL_UpperBlit clips both rectangles and writes the clipped size back, so each blit gets its own.
static void blit(SDL_Surface* source, SDL_Rect from, SDL_Surface* target, int x, int y)
{
    SDL_Rect to = rect(x, y, 0, 0);
    SDL_UpperBlit(source, &from, target, &to);
}

void draw_mini_glyph(unsigned char character, SDL_Surface* font, SDL_Surface* target, int x, int y, int cell_width,
                     int cell_height)
{
    const int index = glyph_index(character);
    if (index < 0)
        return;
    // A cell beyond the font's right edge is clipped to nothing by the blit itself.
    blit(font, rect(index * cell_width, 0, cell_width, cell_height), target, x, y);
}

// The next byte to show, or no_character at the end of the text. Carriage returns are skipped, so
// a CR LF pair and a lone LF both give one space; the text loops without a gap of its own.
static int next_character(BarScroll& s)
{
    const std::int32_t length = scene.bar_text ? scene.bar_text_length : 0;   // absent: never read
    int character = no_character;
    while (s.text_pos < length) {
        const unsigned char byte = scene.bar_text[s.text_pos++];
        if (byte != '\r') {
            character = byte;
            break;
        }
    }
    if (character == '\n')
        character = ' ';
    if (s.text_pos >= length)
        s.text_pos = 0;
    return character;
}

// The cell enters r pixels left of the screen's right edge, so it lands exactly 10 pixels to the
// right of the previous one; the clear overwrites the stale columns the shift left behind.
static void enter_glyph(BarScroll& s, SDL_Surface* strip, int r)
{
    const int height = strip->h;
    const int character = next_character(s);
    copy_opaque_area(scene.clean_bar, rect(0, 0, mini_cell_width, height), strip, screen_width - r, 0);
    if (character != no_character)
        draw_mini_glyph(static_cast<unsigned char>(character), scene.mini_font, strip, screen_width - r,
                        (height - mini_cell_height) / 2, mini_cell_width, mini_cell_height);
}

void step_bar_scroller()
{
    BarScroll& s = bar_state;
    SDL_Surface* shown = scene.bar_strips[s.current_strip];
    SDL_Surface* newest = scene.bar_strips[1 - s.current_strip];
    if (!shown || !newest)
        return;   // no bar was made
    // The 3 rightmost columns of the newest strip keep stale content until a cell clears them.
    copy_opaque_area(shown, rect(bar_shift, 0, shown->w - bar_shift, shown->h), newest, 0, 0);
    s.current_strip = 1 - s.current_strip;
    s.pixel_count += bar_shift;
    if (s.pixel_count >= mini_cell_width) {
        s.pixel_count -= mini_cell_width;
        enter_glyph(s, newest, s.pixel_count);
    }
    copy_opaque_area(shown, rect(0, 0, screen_width, shown->h), screen, 0, bar_screen_y);
}
