// kit_reader_seeds.cpp -- writes the kit readers' PNG seeds that no image program would: text and
// colour chunks, 16-bit and interlaced pixels, a palette with tRNS, pixel data after the last row.
// Run once from the source folder when they change: build-fuzz/fuzz/kit_reader_seeds fuzz/corpus/kit_readers
#include "tests/support/png_fixture.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills the samples by a fixed formula, so every run gives the same pixels. At 16 bits they start
// 0x1234, 0x216F, and the cast wraps them at 65536. Otherwise they run 7, 44, 81 modulo 256, so a
// depth below 8 would get samples too large for it.
PngSpec gradient(int width, int height, int colour_type, int bit_depth, bool interlaced)
{
    PngSpec s{width, height, bit_depth, colour_type, interlaced, {}};
    for (int i = 0; i < width * height * png_channels(colour_type); ++i)
        s.samples.push_back(std::uint16_t(bit_depth == 16 ? 0x1234 + 0x0F3B * i : (7 + 37 * i) % 256));
    return s;
}

std::vector<unsigned char> text_chunk(const std::string& type, const std::string& body)
{
    return png_chunk(type, std::vector<unsigned char>(body.begin(), body.end()));
}

struct Seed {
    const char* name;
    std::vector<unsigned char> header;   // the reader's byte, and for the checks the kit file's
    std::vector<unsigned char> png;
};

// The folder must already exist, as fopen makes none; a seed of the same name is overwritten.
bool write_seed(const std::string& folder, const Seed& s)
{
    const std::string path = folder + "/" + s.name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::vector<unsigned char> bytes = s.header;
    bytes.insert(bytes.end(), s.png.begin(), s.png.end());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail only when flushed.
    return std::fclose(out) == 0 && written;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_reader_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::vector<unsigned char> picture = {0}, logo_check = {3, 0};
    // The explicit lengths, 12 and 13, keep the NULs inside the bodies; a plain literal would end
    // at the first. In iTXt the five NULs end the keyword, give compression flag and method 0, and
    // end an empty language tag and translated keyword.
    const std::vector<std::vector<unsigned char>> texts = {text_chunk("tEXt", std::string("Title\0a logo", 12)),
                                                           ztxt_of_zeros(1 << 16),
                                                           text_chunk("iTXt", std::string("Author\0\0\0\0\0me", 13))};
    // gAMA holds the gamma times 100000, big-endian: 0x000186A0 is 1.0. iCCP needs a name, its NUL
    // and method 0 before the zlib stream, hence the lambda that joins them.
    const std::vector<std::vector<unsigned char>> colours = {
        png_chunk("gAMA", {0, 1, 0x86, 0xA0}), png_chunk("sRGB", {0}), png_chunk("iCCP", [] {
            std::vector<unsigned char> data = {'I', 'C', 'C', 0, 0};
            const std::vector<unsigned char> profile = zlib_of(std::vector<unsigned char>(64, 1));
            data.insert(data.end(), profile.begin(), profile.end());
            return data;
        }())};
    // Indices 0 to 2 match the three PLTE entries below. tRNS gives alphas for the first two only,
    // so index 2 stays opaque.
    PngSpec palette{3, 2, 8, 3, false, {0, 1, 2, 2, 1, 0}};
    const Seed seeds[] = {
        {"png-text-chunks", picture, png_file_of(gradient(5, 4, 6, 8, false), texts)},
        {"png-colour-chunks-16-bit", picture, png_file_of(gradient(4, 3, 2, 16, false), colours)},
        {"png-interlaced", picture, png_file_of(gradient(11, 9, 6, 8, true))},
        {"png-palette-trns", picture,
         png_file_of(palette, {png_chunk("PLTE", {1, 2, 3, 255, 0, 255, 9, 8, 7}), png_chunk("tRNS", {0, 200})})},
        {"png-data-after-the-last-row", picture, png_file_of(gradient(2, 2, 6, 8, false), {}, 4u << 20)},
        {"check-logo-text-and-surplus", logo_check, png_file_of(gradient(6, 5, 6, 8, false), texts, 1u << 20)},
    };
    for (const Seed& s : seeds)
        if (!write_seed(argv[1], s)) {
            std::perror(s.name);
            return 1;
        }
    return 0;
}
