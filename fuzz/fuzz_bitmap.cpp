// fuzz_bitmap.cpp -- load_bitmap on arbitrary bytes, read from disk at 16 and at 32 bits.
// The input is the whole file, so the seeds are ordinary BMP files.
#include "assets/bitmap.h"
#include "fuzz/fuzz_input.h"
#include "shell/display.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/pixels.h"
#include <cstdio>
#include <cstring>
#include <string>

// Not a name the archive holds, so the loader takes the disk fall-back.
constexpr const char* input_name = "fuzz-input.bmp";
constexpr int header_bytes = 54;

static std::int32_t field_i32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

static void write_input(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(input_name, "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        fuzz_fail("cannot write the input file");
}

// The pixel the loader should have made of the file's (B, G, R) at image column x, row y.
static std::uint32_t expected_pixel(const std::uint8_t* data, int width, int height, int x, int y)
{
    const std::uint8_t* bgr =
        data + std::uint32_t(field_i32(data + 10)) + std::size_t(bmp_row_stride(width)) * (height - 1 - y) + 3 * x;
    return display_pixel(bgr[2], bgr[1], bgr[0]);
}

// A surface must be exactly the file's picture: its size from the header, every pixel converted.
static void check_surface(SDL_Surface* s, const std::uint8_t* data, std::size_t size)
{
    if (size < std::size_t(header_bytes))
        fuzz_fail("a surface from a file shorter than the header");
    const int width = field_i32(data + 18), height = field_i32(data + 22);
    if (s->w != width || s->h != height)
        fuzz_fail("the surface's size is not the header's");
    if (width < 1 || height < 1 || width > largest_bitmap_side || height > largest_bitmap_side)
        fuzz_fail("a surface from a width or height out of range");
    if (data[28] != 24 || data[29] != 0 || field_i32(data + 30) != 0)
        fuzz_fail("a surface from a BMP that is not 24-bit uncompressed");
    const std::uint32_t offset = std::uint32_t(field_i32(data + 10));   // where the rows begin
    if (offset < std::uint32_t(header_bytes))
        fuzz_fail("a surface from rows that overlap the header");
    if (size < offset + std::size_t(bmp_row_stride(width)) * std::size_t(height))
        fuzz_fail("a surface from a file whose rows are cut short");
    if (SDL_LockSurface(s) != 0)
        fuzz_fail("cannot lock the loaded surface");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel_at(s, x, y) != expected_pixel(data, width, height, x, y))
                fuzz_fail("a pixel differs from the file's colour");
    SDL_UnlockSurface(s);
}

static void check_refusal()
{
    const std::string expected = std::string("cannot load \"") + input_name + "\": ";
    if (std::strncmp(SDL_GetError(), expected.c_str(), expected.size()) != 0)
        fuzz_fail("a refusal that does not name the asset");
}

static void load_at(int depth, bool colour_keyed, bool in_video_memory, const std::uint8_t* data, std::size_t size)
{
    use_display_format(depth);
    SDL_Surface* s = load_bitmap(input_name, colour_keyed, in_video_memory);
    if (s)
        check_surface(s, data, size);
    else
        check_refusal();
    SDL_FreeSurface(s);
}

// The files an input writes go into a private folder, removed when the process exits; a folder that
// cannot be made aborts the run rather than write into the tree.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static ScratchFolder folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    write_input(data, size);
    load_at(16, true, true, data, size);
    load_at(32, false, false, data, size);
    std::remove(input_name);
    return 0;
}
