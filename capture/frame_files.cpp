// frame_files.cpp -- a small PNG encoder (zlib's deflate, no row filters) and a WAV writer.
#include "capture/frame_files.h"
#include <zlib.h>
#include <cerrno>
#include <vector>

static void put_be32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(v >> shift));
}

// Length, type, data and the CRC of type and data.
static void put_chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
                      std::size_t size)
{
    put_be32(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put_be32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Every row starts with filter byte 0: the starfield's black compresses well enough without filters,
// and level 1 keeps the encoder far faster than the frames.
static int deflate_rows(const unsigned char* rgb, int width, int height, std::vector<unsigned char>& packed)
{
    const std::size_t row_bytes = std::size_t(width) * 3;
    std::vector<unsigned char> raw;
    raw.reserve((row_bytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + y * row_bytes, rgb + (y + 1) * row_bytes);
    }
    uLongf size = compressBound(uLong(raw.size()));
    packed.resize(size);
    if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 1) != Z_OK)
        return 0;
    packed.resize(size);
    return 1;
}

int write_png(const char* path, const unsigned char* rgb, int width, int height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> packed;
    if (!deflate_rows(rgb, width, height, packed)) {
        errno = ENOMEM;
        return 0;
    }
    std::vector<unsigned char> header;
    put_be32(header, std::uint32_t(width));
    put_be32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter set, no interlace
    std::vector<unsigned char> out(signature, signature + 8);
    put_chunk(out, "IHDR", header.data(), header.size());
    put_chunk(out, "IDAT", packed.data(), packed.size());
    put_chunk(out, "IEND", nullptr, 0);

    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return (std::fclose(file) == 0) && written;
}

static void put_le(unsigned char* at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = (unsigned char)(v >> (8 * i));
}

// The 44-byte RIFF header of a PCM WAV file holding data_bytes of samples.
static void wav_header(unsigned char* h, int rate, int channels, std::uint32_t data_bytes)
{
    const int block = channels * 2;
    const unsigned char tags[] = "RIFF....WAVEfmt ....................data";
    for (int i = 0; i < 40; ++i)
        h[i] = tags[i];
    put_le(h + 4, 36 + data_bytes, 4);
    put_le(h + 16, 16, 4);   // fmt chunk size
    put_le(h + 20, 1, 2);    // PCM
    put_le(h + 22, std::uint32_t(channels), 2);
    put_le(h + 24, std::uint32_t(rate), 4);
    put_le(h + 28, std::uint32_t(rate * block), 4);
    put_le(h + 32, std::uint32_t(block), 2);
    put_le(h + 34, 16, 2);   // bits per sample
    put_le(h + 40, data_bytes, 4);
}

int open_wav(WavFile& wav, const char* path, int rate, int channels)
{
    wav = WavFile{};
    wav.file = std::fopen(path, "wb");
    if (!wav.file)
        return 0;
    wav.rate = rate;
    wav.channels = channels;
    unsigned char header[44];
    wav_header(header, rate, channels, 0);
    return std::fwrite(header, 1, sizeof header, wav.file) == sizeof header;
}

int append_wav(WavFile& wav, const std::int16_t* samples, std::size_t count)
{
    // WAV data is little-endian, as this machine's samples are.
    if (std::fwrite(samples, sizeof(std::int16_t), count, wav.file) != count)
        return 0;
    wav.data_bytes += std::uint32_t(count * sizeof(std::int16_t));
    return 1;
}

int finish_wav(WavFile& wav)
{
    unsigned char header[44];
    wav_header(header, wav.rate, wav.channels, wav.data_bytes);
    const bool written = std::fseek(wav.file, 0, SEEK_SET) == 0 &&
                         std::fwrite(header, 1, sizeof header, wav.file) == sizeof header;
    const bool closed = std::fclose(wav.file) == 0;
    wav.file = nullptr;
    return written && closed;
}

std::string frame_file_name(const std::string& folder, std::int64_t frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", (long long)frame);
    return folder + name;
}

std::string wav_file_name(const std::string& folder) { return folder + "/soundtrack.wav"; }
