// drawn_over.cpp -- the record of what one frame drew over the star layer, and the copy back.
#include "shell/drawn_over.h"
#include <algorithm>

constexpr int max_areas = 8;       // a frame notes three: the bar, the logo, a whole canvas at worst
constexpr int max_columns = 2048;  // the text paints at most one span per screen column

// Beyond its room the record does not describe the drawing, and the next copy is whole.
struct DrawnOver {
    const SDL_Surface* target;   // null: no record
    const SDL_Surface* layer;
    const void* target_pixels;   // what a new surface at the same address would not repeat
    int target_pitch;
    const void* layer_pixels;
    SDL_Rect areas[max_areas];
    int area_count;
    ColumnSpan columns[max_columns];
    int column_count;
    bool overflowed;
};

static DrawnOver record;

void note_drawn_over(const SDL_Surface* target, int x, int y, int w, int h)
{
    DrawnOver& r = record;
    if (!target || target != r.target)
        return;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, target->w), bottom = std::min(y + h, target->h);
    if (left >= right || top >= bottom)
        return;
    if (r.area_count == max_areas) {
        r.overflowed = true;
        return;
    }
    r.areas[r.area_count++] = {Sint16(left), Sint16(top), Uint16(right - left), Uint16(bottom - top)};
}

void note_columns_drawn_over(const SDL_Surface* target, const ColumnSpan* spans, int count)
{
    DrawnOver& r = record;
    if (!target || target != r.target)
        return;
    if (count > max_columns - r.column_count) {
        r.overflowed = true;
        return;
    }
    std::copy(spans, spans + count, r.columns + r.column_count);
    r.column_count += count;
}

void forget_drawn_over(const SDL_Surface* target)
{
    if (!target || target == record.target)
        record.target = nullptr;
}

static bool holds_last_frame(const DrawnOver& r, const SDL_Surface* layer, const SDL_Surface* target)
{
    return r.target == target && r.layer == layer && !r.overflowed && r.target_pixels == target->pixels &&
           r.target_pitch == target->pitch && r.layer_pixels == layer->pixels &&
           !(target->flags & SDL_DOUBLEBUF);   // a flip that swaps buffers leaves the older picture
}

void copy_layer_under_drawing(SDL_Surface* layer, SDL_Surface* target)
{
    DrawnOver& r = record;
    if (holds_last_frame(r, layer, target)) {
        for (int i = 0; i < r.area_count; ++i)
            copy_opaque_area(layer, r.areas[i], target, r.areas[i].x, r.areas[i].y);
        copy_opaque_columns(layer, target, r.columns, r.column_count);
    } else {
        copy_opaque(layer, target);
    }
    r.target = target;
    r.layer = layer;
    r.target_pixels = target->pixels;
    r.target_pitch = target->pitch;
    r.layer_pixels = layer->pixels;
    r.area_count = 0;
    r.column_count = 0;
    r.overflowed = false;
}
