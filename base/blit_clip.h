// blit_clip.h -- SDL 1.2's clipping of a blit, for the copies that stand in for SDL_UpperBlit (the
// fast copies here, and the web build's own SDL).
#pragma once
#include <SDL.h>

// Where a blit lands: a rectangle of the source and the same-sized one of the destination. Nothing
// lands when w or h is 0 or less.
struct BlitArea {
    int src_x, src_y;
    int dst_x, dst_y;
    int w, h;
};

// One axis of SDL_UpperBlit's clipping: cut what lies before the clip's start, then what lies past
// its end; the other side's position moves with the cut start.
inline void clip_axis(int& at, int& other, int& length, int clip_start, int clip_length)
{
    const int before = clip_start - at;
    if (before > 0) {
        length -= before;
        at += before;
        other += before;
    }
    const int after = at + length - clip_start - clip_length;
    if (after > 0)
        length -= after;
}

// SDL_UpperBlit's clipping of from (a rectangle of src) landing at (x, y) on dst: the source
// rectangle to the source surface, then the destination to dst's clip rectangle, each cutting the
// left and right first, then the top and bottom.
inline BlitArea clip_blit(const SDL_Surface* src, const SDL_Rect& from, const SDL_Surface* dst, int x, int y)
{
    BlitArea a = {from.x, from.y, x, y, from.w, from.h};
    clip_axis(a.src_x, a.dst_x, a.w, 0, src->w);   // a cut source moves the destination alike
    clip_axis(a.src_y, a.dst_y, a.h, 0, src->h);
    const SDL_Rect& clip = dst->clip_rect;
    clip_axis(a.dst_x, a.src_x, a.w, clip.x, clip.w);
    clip_axis(a.dst_y, a.src_y, a.h, clip.y, clip.h);
    return a;
}
