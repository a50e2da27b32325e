// frame_files.cpp -- a small PNG encoder (libdeflate, no row filters) and a WAV writer.
#include "capture/frame_files.h"
#include <libdeflate.h>
#include <zlib.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Turns RGB frames into PNG files and 16-bit samples into one WAV file, and readies the folder
// that holds them. Both kinds of file are written under a name ending in this suffix and renamed
// once written and closed without error. A WAV goes through open_wav, then append_wav as often as
// needed, then finish_wav or abandon_wav, with the state in WavFile. Each PNG is complete in one
// write_png call, whose buffers belong to the calling thread. The names built here must keep
// matching is_own_frame_file, which decides what a forced start deletes.
static const char* const part_suffix = ".part";

static void put_be32(std::vector<unsigned char>& out, std::uint32_t v)
{
    // PNG stores integers with the highest byte first: 640 (0x280) goes out as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(v >> shift));
}

// Length, type, data and the CRC of type and data.
static void put_chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, std::size_t size)
{
    put_be32(out, std::uint32_t(size));
    // Marks where the type begins, because the CRC covers type and data but not the length before
    // them.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put_be32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Every row starts with filter byte 0: the starfield's black compresses well enough without filters,
// and libdeflate's level 1 keeps the encoder far faster than the frames. Each writer thread keeps
// its buffers and compressor from frame to frame.
static int deflate_rows(const unsigned char* rgb, int width, int height, std::vector<unsigned char>& packed)
{
    thread_local std::vector<unsigned char> raw;
    thread_local std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    // The compressor is made once per thread, so a thread whose allocation failed gets 0 here for
    // every later frame too.
    if (!compressor)
        return 0;
    const std::size_t row_bytes = std::size_t(width) * 3;
    // One extra byte per row holds the filter type: a row 640 pixels wide takes 1920 + 1 bytes.
    raw.resize((row_bytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw[y * (row_bytes + 1)] = 0;
        std::memcpy(&raw[y * (row_bytes + 1) + 1], rgb + y * row_bytes, row_bytes);
    }
    // The bound is the worst case for this input, so the output always fits; the second resize
    // cuts the buffer to the bytes really produced.
    packed.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), packed.data(), packed.size());
    packed.resize(size);
    return size > 0;
}

int write_png(const char* path, const unsigned char* rgb, int width, int height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    thread_local std::vector<unsigned char> packed, out;
    if (!deflate_rows(rgb, width, height, packed)) {
        // libdeflate gives no errno, so one is set to leave a reason behind, as the file errors
        // below do.
        errno = ENOMEM;
        return 0;
    }
    std::vector<unsigned char> header;
    put_be32(header, std::uint32_t(width));
    put_be32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter set, no interlace
    out.assign(signature, signature + 8);
    put_chunk(out, "IHDR", header.data(), header.size());
    put_chunk(out, "IDAT", packed.data(), packed.size());
    put_chunk(out, "IEND", nullptr, 0);

    // Written whole under a temporary name first, so the folder never shows half a frame.
    const std::string part = std::string(path) + part_suffix;
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show here. The
    // close is done before the results are tested, so a failed write does not leak the file.
    const bool closed = std::fclose(file) == 0;
    if (written && closed && std::rename(part.c_str(), path) == 0)
        return 1;
    // Removing the partial file can change errno, which must still tell why the write failed.
    const int saved = errno;
    std::remove(part.c_str());
    errno = saved;
    return 0;
}

// Repeats each pixel factor times across, then copies the finished row factor - 1 times down. With
// width 2 and factor 3 an output row is 18 bytes, and source row 1 starts at output row 3, byte
// 54. The factor must be at least 1.
void scale_rgb24(const unsigned char* rgb, int width, int height, int factor, std::vector<unsigned char>& out)
{
    const std::size_t out_row = std::size_t(width) * factor * 3;
    out.resize(out_row * height * factor);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = &out[std::size_t(y) * factor * out_row];
        const unsigned char* in = rgb + std::size_t(y) * width * 3;
        for (int x = 0; x < width; ++x, in += 3)
            for (int i = 0; i < factor; ++i, row += 3) {
                row[0] = in[0];
                row[1] = in[1];
                row[2] = in[2];
            }
        for (int i = 1; i < factor; ++i)
            std::memcpy(&out[(std::size_t(y) * factor + i) * out_row], &out[std::size_t(y) * factor * out_row],
                        out_row);
    }
}

// Lowest byte first, the reverse of put_be32: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
static void put_le(unsigned char* at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = (unsigned char)(v >> (8 * i));
}

// The 44-byte RIFF header of a PCM WAV file holding data_bytes of samples.
static void wav_header(unsigned char* h, int rate, int channels, std::uint32_t data_bytes)
{
    // Bytes for one sample of every channel: 4 for stereo, which at 44100 Hz makes 176400 bytes a
    // second.
    const int block = channels * 2;
    // The dots only hold places for the numbers filled in below; the 40 bytes copied end with the
    // "data" tag, leaving out the terminator.
    const unsigned char tags[] = "RIFF....WAVEfmt ....................data";
    for (int i = 0; i < 40; ++i)
        h[i] = tags[i];
    // The RIFF size leaves out its own tag and size field: 44 + data_bytes - 8.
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
    wav.path = path;
    wav.file = std::fopen((wav.path + part_suffix).c_str(), "wb");
    if (!wav.file)
        return 0;
    wav.rate = rate;
    wav.channels = channels;
    unsigned char header[44];
    // A header with length 0 reserves the first 44 bytes; finish_wav overwrites it once the length
    // is known. If this write fails the file stays open, and abandon_wav closes and removes it.
    wav_header(header, rate, channels, 0);
    return std::fwrite(header, 1, sizeof header, wav.file) == sizeof header;
}

int append_wav(WavFile& wav, const std::int16_t* samples, std::size_t count)
{
    // WAV data is little-endian, as this machine's samples are.
    if (std::fwrite(samples, sizeof(std::int16_t), count, wav.file) != count)
        return 0;
    // count is in single values, not stereo pairs: 100 pairs are 200 values and 400 bytes. The
    // total grows only after a complete write and becomes the length in the final header.
    wav.data_bytes += std::uint32_t(count * sizeof(std::int16_t));
    return 1;
}

int finish_wav(WavFile& wav)
{
    unsigned char header[44];
    wav_header(header, wav.rate, wav.channels, wav.data_bytes);
    const bool written =
        std::fseek(wav.file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, wav.file) == sizeof header;
    const bool closed = std::fclose(wav.file) == 0;
    // Cleared even on failure, so that a following abandon_wav removes the partial file without
    // closing it twice.
    wav.file = nullptr;
    const std::string part = wav.path + part_suffix;
    return written && closed && std::rename(part.c_str(), wav.path.c_str()) == 0;
}

void abandon_wav(WavFile& wav)
{
    if (wav.file)
        std::fclose(wav.file);
    wav.file = nullptr;
    // With an empty path the name would be just the suffix, a file in the current folder that is
    // not ours.
    if (!wav.path.empty())
        std::remove((wav.path + part_suffix).c_str());
}

std::string frame_file_name(const std::string& folder, std::int64_t frame)
{
    char name[32];
    // Pads to six digits, so 42 gives frame-000042.png, and grows beyond that: 1234567 keeps all
    // seven.
    std::snprintf(name, sizeof name, "/frame-%06lld.png", (long long)frame);
    return folder + name;
}

std::string wav_file_name(const std::string& folder) { return folder + "/soundtrack.wav"; }

// frame-NNNNNN.png (six digits or more), soundtrack.wav, and either with the temporary suffix.
bool is_own_frame_file(const std::string& name)
{
    std::string base = name;
    const std::size_t suffix = std::strlen(part_suffix);
    // Strips one suffix at most, so a name ending in it twice is not taken as ours.
    if (base.size() > suffix && base.compare(base.size() - suffix, suffix, part_suffix) == 0)
        base.resize(base.size() - suffix);
    if (base == "soundtrack.wav")
        return true;
    // 16 is "frame-" (6), six digits and ".png" (4); the shorter frame-42.png is therefore left
    // alone.
    if (base.size() < 16 || base.compare(0, 6, "frame-") != 0 || base.compare(base.size() - 4, 4, ".png") != 0)
        return false;
    return std::all_of(base.begin() + 6, base.end() - 4, [](unsigned char c) { return std::isdigit(c); });
}

// Lists the folder; with remove_own, deletes this tool's files first and lists what is left.
static int folder_entries(const std::string& folder, bool remove_own, std::vector<std::string>& left,
                          std::string& error)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        error = "cannot read the folder " + folder + ": " + std::strerror(errno);
        return 0;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        if (remove_own && is_own_frame_file(name) && unlink(path.c_str()) == 0)
            continue;
        // Reached when unlink failed. The listing goes on, and the last such failure is the one
        // reported.
        if (remove_own && is_own_frame_file(name))
            error = "cannot remove " + path + ": " + std::strerror(errno);
        left.push_back(name);
    }
    closedir(dir);
    // The result is read from error itself, so the caller must pass it in empty.
    return error.empty();
}

int prepare_frame_folder(const std::string& folder, bool force, bool& made, std::string& error)
{
    struct stat info;
    // Trying mkdir first tells through made whether the folder is new; a new one is empty and
    // needs no listing.
    made = mkdir(folder.c_str(), 0777) == 0;
    if (made)
        return 1;
    if (!(errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return 0;
    }
    std::vector<std::string> left;
    if (!folder_entries(folder, force, left, error))
        return 0;
    // With force, files that are not this tool's may remain and do not stop the capture; without
    // it, a single entry does.
    if (!force && !left.empty()) {
        error = "the folder " + folder + " already holds " + std::to_string(left.size()) + " files (such as " +
                left.front() + "); add --force to remove this tool's earlier frames and soundtrack from it";
        return 0;
    }
    return 1;
}
