// bitmap.cpp -- reads the uncompressed 24-bit BMP subset and converts every pixel to the display format.
#include "assets/bitmap.h"
#include "assets/archive.h"
#include "shell/display.h"
#include "shell/pixels.h"
#include <cstdlib>
#include <string>

constexpr std::int32_t header_bytes = 54;   // 14-byte file header and the smallest information header (40)

static std::uint32_t read_u16(const unsigned char* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

static std::uint32_t read_u32(const unsigned char* p) { return read_u16(p) | read_u16(p + 2) << 16; }

static std::int32_t read_i32(const unsigned char* p) { return std::int32_t(read_u32(p)); }

Uint32 bitmap_creation_flags(bool colour_keyed, bool in_video_memory)
{
    return (colour_keyed ? SDL_SRCCOLORKEY : 0) | (in_video_memory ? SDL_HWSURFACE : 0);
}

std::int32_t bmp_row_stride(std::int32_t width) { return (3 * width + 3) & ~3; }

// Where the rows begin, as the file header says: 54 after the common header, further on after the
// larger ones that image editors write (124 bytes of information header put it at 138).
static std::uint32_t pixel_offset(const unsigned char* bytes) { return read_u32(bytes + 10); }

static SDL_Surface* refuse(const char* name, const char* reason)
{
    SDL_SetError("cannot load \"%s\": %s", name, reason);
    return nullptr;
}

// Null when the bytes hold a bitmap the loader can read whole, else what is wrong with them.
static const char* bmp_fault(const unsigned char* bytes, std::int32_t size)
{
    if (size < header_bytes)
        return "shorter than a BMP header";
    const std::int32_t width = read_i32(bytes + 18);
    const std::int32_t height = read_i32(bytes + 22);
    if (width < 1 || height < 1 || width > largest_bitmap_side || height > largest_bitmap_side)
        return "width or height out of range";
    if (read_u16(bytes + 28) != 24 || read_u32(bytes + 30) != 0)
        return "not a 24-bit uncompressed BMP";
    const std::uint32_t offset = pixel_offset(bytes);
    if (offset < std::uint32_t(header_bytes) || offset > std::uint32_t(size))
        return "pixel-data offset outside the file";
    if (size - std::int64_t(offset) < std::int64_t(bmp_row_stride(width)) * height)
        return "pixel rows cut short";
    return nullptr;
}

// The file's first row is the image's bottom row, so the destination walks up from the last.
template <typename Pixel>
static void convert_rows(const unsigned char* source, SDL_Surface* surface)
{
    const std::int32_t stride = bmp_row_stride(surface->w);
    for (int y = surface->h - 1; y >= 0; --y, source += stride) {
        Pixel* out = pixel_at<Pixel>(surface, 0, y);
        for (int x = 0; x < surface->w; ++x)
            out[x] = Pixel(display_pixel(source[3 * x + 2], source[3 * x + 1], source[3 * x]));
    }
}

static SDL_Surface* surface_from_bmp(const char* name, const unsigned char* bytes, std::int32_t size, bool colour_keyed,
                                     bool in_video_memory)
{
    if (const char* fault = bmp_fault(bytes, size))
        return refuse(name, fault);
    SDL_Surface* surface = create_display_surface(bitmap_creation_flags(colour_keyed, in_video_memory),
                                                  read_i32(bytes + 18), read_i32(bytes + 22));
    if (!surface) {
        const std::string reason = SDL_GetError();   // copied: SDL_SetError overwrites it
        return refuse(name, reason.c_str());
    }
    // The pixel width follows the depth; a surface whose pixels are narrower would be overrun.
    const bool wide = wide_pixels();
    if (surface->format->BytesPerPixel != (wide ? 4 : 2)) {
        SDL_FreeSurface(surface);
        return refuse(name, "the display's pixels are neither 2 nor 4 bytes");
    }
    if (SDL_LockSurface(surface) != 0) {   // without the pixels the surface would stay unconverted
        const std::string reason = SDL_GetError();
        SDL_FreeSurface(surface);
        return refuse(name, ("cannot lock the surface: " + reason).c_str());
    }
    if (wide)
        convert_rows<std::uint32_t>(bytes + pixel_offset(bytes), surface);
    else
        convert_rows<std::uint16_t>(bytes + pixel_offset(bytes), surface);
    SDL_UnlockSurface(surface);
    return surface;
}

SDL_Surface* load_bitmap(const char* name, bool colour_keyed, bool in_video_memory)
{
    const bool from_disk = !archive_holds(name);
    std::int32_t size = 0;
    unsigned char* bytes = archive_fetch(name, &size);
    if (!bytes) {
        const char* refused = disk_refusal();
        return refuse(name, refused ? refused : "neither in the archive nor in the working directory");
    }
    SDL_Surface* surface = surface_from_bmp(name, bytes, size, colour_keyed, in_video_memory);
    if (from_disk)
        std::free(bytes);   // the pixels are converted; embedded bytes are never released
    return surface;
}
