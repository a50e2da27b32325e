// main.cpp -- writes the intro's module: compose_music OUTPUT.xm
#include <cstdio>
#include <vector>

#include "score_tools.h"
#include "song.h"

// Builds and serializes the whole module in memory before the output file is opened, so a
// ScoreError leaves an existing file untouched.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xm\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = xm_bytes(make_song());
    } catch (const ScoreError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first in this test, so the file is closed even after a short write.
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
