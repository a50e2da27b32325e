// kit_fixture.cpp -- kit folders for the tests.
#include "tests/support/kit_fixture.h"
#include "kit/check.h"
#include "kit/commands.h"
#include "tests/support/bmp_fixture.h"
#include <gtest/gtest.h>

void make_default_kit(const std::string& folder) { ASSERT_EQ(kit_new(folder), 0) << folder; }

Picture plain_picture(int width, int height, std::uint32_t rgba)
{
    Picture p;
    p.width = width;
    p.height = height;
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
