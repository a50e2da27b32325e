// test_kit_png.cpp -- the kit's PNG reader on files made here: each form read as its stored values
// (no gamma, no colour chunk applied, a 16-bit sample's high byte), interlaced as plain, and the
// hostile ones (text chunks that inflate to gigabytes, chunks claiming huge lengths, pixel data
// after the last row) read with little memory and none of it inflated.
#include "kit/png_file.h"
#include "tests/support/png_fixture.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <dlfcn.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Every inflate libpng makes comes here first (the executable's definition comes before zlib's), so
// that the bytes it unpacks are counted.
static std::uint64_t inflated_bytes = 0;

extern "C" int inflate(z_streamp z, int flush)
{
    using Inflate = int (*)(z_streamp, int);
    static const auto real = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    const uInt room = z->avail_out;
    const int result = real(z, flush);
    inflated_bytes += room - z->avail_out;
    return result;
}

namespace {

// A picture whose every sample differs, in any colour type and depth.
PngSpec gradient(int width, int height, int colour_type, int bit_depth)
{
    PngSpec s{width, height, bit_depth, colour_type, false, {}};
    const int channels = png_channels(colour_type);
    for (int i = 0; i < width * height * channels; ++i)
        s.samples.push_back(std::uint16_t(bit_depth == 16 ? 0x1234 + 0x0F3B * i : (7 + 37 * i) % 256));
    return s;
}

// A sample as the kit keeps it: its high byte.
std::uint8_t stored(const PngSpec& s, std::uint16_t v) { return std::uint8_t(s.bit_depth == 16 ? v >> 8 : v); }

// The RGBA a picture's stored samples stand for.
std::vector<std::uint8_t> stored_rgba(const PngSpec& s)
{
    const int channels = png_channels(s.colour_type);
    std::vector<std::uint8_t> out;
    for (int i = 0; i < s.width * s.height; ++i) {
        const std::uint16_t* px = &s.samples[std::size_t(i * channels)];
        const bool grey = channels < 3;
        for (int c = 0; c < 3; ++c)
            out.push_back(stored(s, px[grey ? 0 : c]));
        out.push_back(channels == 2 || channels == 4 ? stored(s, px[channels - 1]) : 255);
    }
    return out;
}

std::vector<unsigned char> be32(std::uint32_t v)
{
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// The colour chunks a file may carry; the kit reads past every one of them.
std::vector<unsigned char> gamma_chunk(std::uint32_t gamma) { return png_chunk("gAMA", be32(gamma)); }

std::vector<unsigned char> chromaticities()
{
    std::vector<unsigned char> data;
    for (std::uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
        for (unsigned char b : be32(v))
            data.push_back(b);
    return png_chunk("cHRM", data);
}

std::vector<unsigned char> icc_profile()
{
    std::vector<unsigned char> data = {'I', 'C', 'C', 0, 0};
    const std::vector<unsigned char> profile = zlib_of(std::vector<unsigned char>(200, 7));
    data.insert(data.end(), profile.begin(), profile.end());
    return png_chunk("iCCP", data);
}

struct ColourCase {
    const char* name;
    PngSpec spec;
    std::vector<std::vector<unsigned char>> chunks;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

PngSpec interlaced(PngSpec s)
{
    s.interlaced = true;
    return s;
}

const ColourCase colour_cases[] = {
    {"rgb8_with_gamma_1", gradient(64, 48, 2, 8), {gamma_chunk(100000)}},
    {"rgba8_with_gamma_and_chromaticities", gradient(9, 7, 6, 8), {gamma_chunk(45455), chromaticities()}},
    {"rgb8_with_an_icc_profile", gradient(5, 5, 2, 8), {icc_profile()}},
    {"rgb8_srgb", gradient(5, 3, 2, 8), {png_chunk("sRGB", {0}), gamma_chunk(45455)}},
    {"rgb16_without_colour_chunks", gradient(64, 48, 2, 16), {}},
    {"rgba16_with_gamma_1", gradient(6, 6, 6, 16), {gamma_chunk(100000)}},
    {"grey16", gradient(7, 3, 0, 16), {}},
    {"grey_alpha8", gradient(7, 3, 4, 8), {}},
    {"interlaced_rgba8", interlaced(gradient(13, 11, 6, 8)), {}},
    {"interlaced_rgb16", interlaced(gradient(3, 9, 2, 16)), {gamma_chunk(100000)}},
    {"interlaced_one_pixel", interlaced(gradient(1, 1, 6, 8)), {}},
};

class KitPngColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(KitPngColours, AreTheStoredValues)
{
    const ColourCase& c = GetParam();
    Picture p;
    std::string fault;
    ASSERT_TRUE(decode_picture(png_file_of(c.spec, c.chunks), p, fault)) << fault;
    EXPECT_EQ(p.width, c.spec.width);
    EXPECT_EQ(p.height, c.spec.height);
    EXPECT_EQ(p.rgba, stored_rgba(c.spec));
}

INSTANTIATE_TEST_SUITE_P(Cases, KitPngColours, ::testing::ValuesIn(colour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The palette's colours and tRNS's alpha, the two ancillary-looking chunks the reader keeps.
TEST(KitPngColours, APaletteAndItsTransparencyAreKept)
{
    PngSpec s{3, 1, 8, 3, false, {0, 1, 2}};
    const std::vector<unsigned char> palette = {10, 20, 30, 247, 128, 0, 1, 2, 3};
    const std::vector<unsigned char> file =
        png_file_of(s, {png_chunk("PLTE", palette), png_chunk("tRNS", {0, 127}), gamma_chunk(100000)});
    Picture p;
    std::string fault;
    ASSERT_TRUE(decode_picture(file, p, fault)) << fault;
    EXPECT_EQ(p.rgba, (std::vector<std::uint8_t>{10, 20, 30, 0, 247, 128, 0, 127, 1, 2, 3, 255}));
}

// What one decode costs, measured in a child process of its own: the most memory it held above
// what it held before, the bytes it inflated, and whether and how the picture read.
struct Cost {
    long extra_kib = 0;
    std::uint64_t inflated = 0;
    bool read = false;
    bool first_pixel_right = false;
};

Cost decode_cost(const std::vector<unsigned char>& file, const std::vector<std::uint8_t>& first_pixel)
{
    int answer[2];
    if (pipe(answer) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        Picture p;
        std::string fault;
        const bool read = decode_picture(file, p, fault);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const Cost cost{after.ru_maxrss - before.ru_maxrss, inflated_bytes, read,
                        read && std::vector<std::uint8_t>(p.rgba.begin(), p.rgba.begin() + 4) == first_pixel};
        _exit(write(answer[1], &cost, sizeof cost) == sizeof cost ? 0 : 1);
    }
    close(answer[1]);
    Cost cost;
    const bool got = read(answer[0], &cost, sizeof cost) == sizeof cost;
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(got && WIFEXITED(status)) << "the decoding process did not finish";
    return cost;
}

// Far above what a picture of a few pixels needs, far below what the hostile chunks would take.
constexpr long most_extra_kib = 48 * 1024;
constexpr std::uint64_t most_inflated = 1024 * 1024;

struct HostileCase {
    const char* name;
    std::vector<unsigned char> (*file)();
    bool reads;   // the picture itself is whole
};

void PrintTo(const HostileCase& h, std::ostream* out) { *out << h.name; }

const PngSpec one_pixel = gradient(1, 1, 6, 8);

std::vector<unsigned char> chunk_before_pixels(const std::vector<unsigned char>& chunk)
{
    return png_file_of(one_pixel, {chunk});
}

// libpng keeps a text of up to 8,000,000 bytes (its chunk memory limit) whole, each one.
constexpr std::uint64_t kept_text = 7900000;

const HostileCase hostile_cases[] = {
    {"40_ztxt_chunks_of_7_9_mb",
     [] { return png_file_of(one_pixel, std::vector<std::vector<unsigned char>>(40, ztxt_of_zeros(kept_text))); },
     true},
    {"40_compressed_itxt_chunks_of_7_9_mb",
     [] {
         std::vector<unsigned char> data = {'T', 'i', 't', 'l', 'e', 0, 1, 0, 0, 0};   // compressed, no language
         const std::vector<unsigned char> text = zlib_of({}, kept_text);
         data.insert(data.end(), text.begin(), text.end());
         return png_file_of(one_pixel, std::vector<std::vector<unsigned char>>(40, png_chunk("iTXt", data)));
     },
     true},
    {"a_ztxt_chunk_of_256_mib", [] { return png_file_of(one_pixel, {ztxt_of_zeros(256u << 20)}); }, true},
    {"pixel_data_inflating_to_256_mib_after_the_last_row", [] { return png_file_of(one_pixel, {}, 256u << 20); }, true},
    // libpng's own test files: a chunk whose length is near 2^31, in a file of a hundred bytes.
    {"text_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("tEXt", 0x7FFFFFF0u, {'a', 0}));
     },
     false},
    {"ztxt_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("zTXt", 0x7FFFFFF0u, {'a', 0, 0}));
     },
     false},
    {"itxt_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("iTXt", 0x7FFFFFF0u, {'a', 0, 0}));
     },
     false},
    {"splt_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("sPLT", 0x7FFFFFF0u, {'a', 0, 8}));
     },
     false},
    {"scal_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("sCAL", 0x7FFFFFF0u, {1, '1'}));
     },
     false},
    {"pcal_claiming_2_gib",
     [] {
         return chunk_before_pixels(png_chunk_claiming("pCAL", 0x7FFFFFF0u, {'a', 0}));
     },
     false},
};

class KitPngBombs : public ::testing::TestWithParam<HostileCase> {};

TEST_P(KitPngBombs, AreReadWithLittleMemoryAndNothingInflated)
{
    const std::vector<unsigned char> file = GetParam().file();
    ASSERT_LT(file.size(), 16u << 20);
    const Cost cost = decode_cost(file, stored_rgba(one_pixel));
    EXPECT_LT(cost.extra_kib, most_extra_kib);
    EXPECT_LT(cost.inflated, most_inflated);
    EXPECT_EQ(cost.read, GetParam().reads);
    EXPECT_EQ(cost.first_pixel_right, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitPngBombs, ::testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
