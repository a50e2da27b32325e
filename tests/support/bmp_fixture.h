// bmp_fixture.h -- tiny BMP files and files on disk for the asset tests, each in a scratch folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Bgr {
    std::uint8_t b, g, r;   // file order of a 24-bit BMP pixel
};

// A 24-bit uncompressed BMP of the common 54-byte header form, every pixel fill, rows padded to
// four bytes and nothing after the last row.
std::vector<unsigned char> make_bmp(int width, int height, Bgr fill = {0, 0, 0});

// Sets the pixel at column x of image row y (0 is the top row, which the file stores last).
void put_bmp_pixel(std::vector<unsigned char>& bmp, int x, int y, Bgr colour);

// Overwrites a little-endian field of the header (for the malformed cases).
void poke_u16(std::vector<unsigned char>& bytes, int offset, std::uint32_t value);
void poke_u32(std::vector<unsigned char>& bytes, int offset, std::uint32_t value);

void write_file(const std::string& name, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> read_file(const std::string& path);

// A fresh folder under the system's temporary one that is the working directory while this lives;
// the folder and its files go when it ends.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
    std::string previous;   // the working directory to return to
};
