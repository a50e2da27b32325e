// kit_fixture.cpp -- kit folders for the tests.
#include "tests/support/kit_fixture.h"
#include "kit/check.h"
#include "kit/commands.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/mod_fixture.h"
#include <gtest/gtest.h>
#include <cstdio>

// Builds the folders and pictures the kit's tests work on. make_custom_kit starts from the folder
// kit_new writes, then puts its own pictures, texts and song there. The drawing helpers start from
// plain_picture, four bytes a pixel and row after row without padding, and change single bytes in
// it. A failed assertion here ends the helper it stands in, not the test that called it.
void make_default_kit(const std::string& folder) { ASSERT_EQ(kit_new(folder), 0) << folder; }

Picture plain_picture(int width, int height, std::uint32_t rgba)
{
    Picture p;
    p.width = width;
    p.height = height;
    // The shifts take the highest byte first, so 0x204080ff is stored as 20, 40, 80, ff on any
    // host.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0})
            p.rgba.push_back(static_cast<std::uint8_t>(rgba >> shift));
    return p;
}

void write_png(const std::string& path, const Picture& picture)
{
    const std::vector<unsigned char> png = png_of(picture);
    ASSERT_FALSE(png.empty());
    write_file(path, png);
}

void write_text_file(const std::string& path, const std::string& text)
{
    write_file(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<std::string> check_lines(const std::string& folder)
{
    std::vector<std::string> lines;
    for (const KitProblem& p : check_kit_folder(folder).problems)
        lines.push_back(p.line);
    return lines;
}

// The shift binds tighter than the bars. Row 3 gives 0x401ee1; row 23, the bar's last, still fits
// with green 230 and blue 25.
std::uint32_t custom_bar_rgb(int y) { return 0x400000u | std::uint32_t(y * 10) << 8 | std::uint32_t(255 - y * 10); }

static Picture custom_logo()
{
    Picture logo = plain_picture(200, 60, 0xe0c020ff);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            std::uint8_t* px = &logo.rgba[std::size_t(4 * (y * 200 + x))];
            px[1] = static_cast<std::uint8_t>(x);   // a gradient, so a shift by a pixel shows
            // Strict bounds: the window is columns 81 to 119 and rows 21 to 39.
            if (x > 80 && x < 120 && y > 20 && y < 40)
                px[3] = 0;   // the stars show through here
        }
    return logo;
}

static Picture vertical_bands(int height, std::uint32_t (*rgb)(int))
{
    Picture p = plain_picture(1, height);
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < 3; ++c)
            p.rgba[std::size_t(4 * y + c)] = static_cast<std::uint8_t>(rgb(y) >> (16 - 8 * c));
    return p;
}

void make_custom_kit(const std::string& folder)
{
    make_default_kit(folder);
    write_png(folder + "/logo.png", custom_logo());
    write_png(folder + "/bar.png", vertical_bands(24, custom_bar_rgb));
    // Red climbs by 5 a row to 235 at row 47 while blue falls from 255 to 208, so no two rows
    // match.
    write_png(folder + "/copper.png",
              vertical_bands(48, [](int y) { return std::uint32_t(y * 5) << 16 | (0x30ff - std::uint32_t(y)); }));
    write_text_file(folder + "/big-text.txt", "Hej! Sångens ÅÄÖ kostar £5 -- lower case and UPPER CASE alike.\n");
    write_text_file(folder + "/bar-text.txt", "Små bokstäver: åäö ÅÄÖ £ ... and again\r\n");
    std::remove((folder + "/music.xm").c_str());
    write_file(folder + "/music.mod", make_mod(4));
}
