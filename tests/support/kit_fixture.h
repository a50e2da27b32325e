// kit_fixture.h -- kit folders for the tests: the default one new writes, and pictures of any size
// written into it.
#pragma once
#include "kit/png_file.h"
#include <cstdint>
#include <string>
#include <vector>

// The built-in intro's sources in folder (made here); fails the test when new fails.
void make_default_kit(const std::string& folder);

// A picture of one colour (RGBA) everywhere.
Picture plain_picture(int width, int height, std::uint32_t rgba = 0x204080ff);

// Writes the picture as a PNG at path.
void write_png(const std::string& path, const Picture& picture);

void write_text_file(const std::string& path, const std::string& text);

// Every line of a folder's check, in order.
std::vector<std::string> check_lines(const std::string& folder);

// An intro unlike the built-in one, from the default folder: a 200 x 60 logo with a transparent
// window, a 24-row bar, copper bands of period 48, texts with Å Ä Ö £ and lower case, and a MOD.
void make_custom_kit(const std::string& folder);

// The custom bar's colour on row y.
std::uint32_t custom_bar_rgb(int y);
