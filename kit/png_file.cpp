// png_file.cpp -- libpng's simplified API, read and write.
#include "kit/png_file.h"
#include "kit/fault.h"
#include <png.h>
#include <cstring>

static bool decode_png(const std::vector<unsigned char>& file, Picture& p, std::string& fault)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return failed(fault, std::string("is not a PNG libpng can read (") + image.message + "); save it again as PNG");
    image.format = PNG_FORMAT_RGBA;
    p.width = int(image.width);
    p.height = int(image.height);
    p.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        failed(fault, std::string("is a damaged PNG (") + image.message + "); save it again");
        png_image_free(&image);
        return false;
    }
    return true;
}

bool decode_picture(const std::vector<unsigned char>& file, Picture& picture, std::string& fault)
{
    if (is_png(file))
        return decode_png(file, picture, fault);
    if (is_bmp(file))
        return decode_bmp(file, picture, fault);
    return failed(fault, "is neither a PNG nor a BMP file; save it as PNG");
}

std::vector<unsigned char> png_of(const Picture& p)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, p.rgba.data(), 0, nullptr))
        return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}
