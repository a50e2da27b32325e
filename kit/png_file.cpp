// png_file.cpp -- PNG read through libpng's progressive reader, written through its simplified API.
// The reader keeps the stored values (pixel art: no gamma, no colour profile), skips every ancillary
// chunk unread, and stops at the last pixel row, so that its work is bounded by the picture's size.
#include "kit/png_file.h"
#include "assets/bitmap.h"
#include "kit/fault.h"
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// The slice of the file handed to libpng at a time: reading stops at the first slice boundary after
// the last row, so what lies after it (more pixel data, chunks) is never inflated.
constexpr std::size_t png_slice = 64 * 1024;

// The most memory libpng may take for one chunk's data, and the most chunks it may hold.
constexpr png_alloc_size_t png_chunk_memory = 1024 * 1024;
constexpr png_uint_32 png_chunks_held = 16;

// What libpng's callbacks fill while a PNG is read.
struct PngRead {
    Picture* picture = nullptr;
    bool interlaced = false;
    png_uint_32 rows_wanted = 0;   // pixel rows of every pass, each given once to on_row
    png_uint_32 rows_seen = 0;
    char message[128] = "";   // libpng's reason for stopping
};

PngRead& read_state(png_structp png) { return *static_cast<PngRead*>(png_get_error_ptr(png)); }

// libpng ends a failed read by a jump back to png_jmpbuf; the message is kept for the fault.
[[noreturn]] void on_error(png_structp png, png_const_charp message)
{
    std::snprintf(read_state(png).message, sizeof read_state(png).message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}   // benign: the picture reads on

// Adam7's passes with pixels: libpng skips the empty ones.
png_uint_32 pass_rows(png_uint_32 width, png_uint_32 height, bool interlaced)
{
    if (!interlaced)
        return height;
    png_uint_32 rows = 0;
    for (int pass = 0; pass < 7; ++pass)
        rows += PNG_PASS_COLS(width, pass) ? PNG_PASS_ROWS(height, pass) : 0;
    return rows;
}

// Every form as 8-bit RGBA of the stored values: palettes, grey and tRNS expanded, a 16-bit sample's
// high byte (as browsers take it), opaque where the file has no alpha. No gamma is asked for, so
// none is applied; the interlaced passes come row by row and are put in place by on_row.
void on_info(png_structp png, png_infop info)
{
    PngRead& r = read_state(png);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4)
        png_error(png, "a pixel form libpng does not expand to RGBA");
    r.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    r.rows_wanted = pass_rows(w, h, r.interlaced);
    r.picture->width = int(w);
    r.picture->height = int(h);
    r.picture->rgba.assign(std::size_t(w) * h * 4, 0);
}

void on_row(png_structp png, png_bytep row, png_uint_32 row_in_pass, int pass)
{
    PngRead& r = read_state(png);
    Picture& p = *r.picture;
    const png_uint_32 y = r.interlaced ? PNG_ROW_FROM_PASS_ROW(row_in_pass, pass) : row_in_pass;
    const png_uint_32 columns = r.interlaced ? PNG_PASS_COLS(png_uint_32(p.width), pass) : png_uint_32(p.width);
    if (!row || y >= png_uint_32(p.height))
        return;
    for (png_uint_32 i = 0; i < columns; ++i) {
        const png_uint_32 x = r.interlaced ? PNG_COL_FROM_PASS_COL(i, pass) : i;
        if (x < png_uint_32(p.width))
            std::memcpy(&p.rgba[(std::size_t(y) * p.width + x) * 4], row + 4 * i, 4);
    }
    ++r.rows_seen;
}

bool every_row_seen(const PngRead& r) { return r.rows_wanted && r.rows_seen == r.rows_wanted; }

// Reading the file's slices until the last row; false when libpng stopped it first. Only plain
// values live here, as libpng's jump back skips destructors.
bool read_rows(png_structp png, png_infop info, const std::vector<unsigned char>& file, PngRead& r)
{
    if (setjmp(png_jmpbuf(png)))
        return every_row_seen(r);   // a fault after the last row is not the picture's
    for (std::size_t at = 0; at < file.size() && !every_row_seen(r); at += png_slice)
        png_process_data(png, info, const_cast<png_bytep>(file.data() + at), std::min(png_slice, file.size() - at));
    return every_row_seen(r);
}

// The reader's bounds: sides no larger than the loader's, no ancillary chunk kept or inflated (the
// text, the colour chunks and the rest; tRNS and the palette are read), few chunks and small ones
// held in memory should libpng hold any.
void limit_reader(png_structp png)
{
    png_set_user_limits(png, largest_bitmap_side, largest_bitmap_side);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, png_chunks_held);
    png_set_chunk_malloc_max(png, png_chunk_memory);
}

bool decode_png(const std::vector<unsigned char>& file, Picture& p, std::string& fault)
{
    PngRead r;
    r.picture = &p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return failed(fault, "cannot be read: libpng has no memory for it");
    }
    png_set_progressive_read_fn(png, &r, on_info, on_row, nullptr);
    limit_reader(png);
    const bool read = read_rows(png, info, file, r);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read)
        return true;
    p = Picture{};
    if (r.message[0])
        return failed(fault, std::string("is a damaged PNG (") + r.message + "); save it again");
    return failed(fault, "is a damaged PNG (its pixel rows are cut short); save it again");
}

}   // namespace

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
    // This pass encodes only to learn the size; the next one stores into a buffer of that size.
    if (!png_image_write_get_memory_size(image, size, 0, p.rgba.data(), 0, nullptr))
        return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}
