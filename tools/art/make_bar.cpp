// make_bar.cpp -- writes the bar's vertical profile, one pixel wide and 17 rows high: a steel
// strip with a bright top edge, a dark blue channel where the small gold text runs, and a dark
// foot line that separates it from the screen below.
#include <cstdio>

#include "bmp_image.h"

namespace {

constexpr int bar_rows = 17;

const Rgb bar_profile[bar_rows] = {
    {250, 252, 255},   // top highlight
    {196, 210, 232}, {132, 150, 190}, {84, 102, 150},  {56, 72, 124},
    {42, 56, 108},   {34, 46, 96},    {30, 40, 88},   // the channel's deepest rows sit behind the letters' middle
    {28, 38, 84},    {30, 40, 88},    {34, 46, 96},    {42, 56, 108},
    {56, 72, 124},   {84, 102, 150},  {150, 166, 200},   // lower lip catching the light
    {96, 108, 140},  {14, 16, 28},                       // foot line
};

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    Image bar = make_image(1, bar_rows, magenta);
    for (int row = 0; row < bar_rows; ++row)
        put_pixel(bar, 0, row, bar_profile[row]);
    if (!write_bmp(argv[1], bar)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
