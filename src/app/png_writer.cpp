#include "app/png_writer.h"

#include <png.h>

#include <new>
#include <vector>

#include "io/file_io.h"

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// libpng's output: the bytes go to the vector behind the io pointer. No
// exception may cross libpng's C frames, so memory that cannot be had becomes
// libpng's own error.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) png_error(png, "out of memory"); // outside the handler: it does not return
}
void flush_nothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live between
// the setjmp and the calls that can fail, so the rows are prepared beforehand.
bool write_rows(PngWriter& f, std::vector<png_bytep>& rows, int width, int height,
                std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_set_write_fn(f.png, &out, append_bytes, flush_nothing);
    png_set_IHDR(f.png, f.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(f.png, f.info);
    png_write_image(f.png, rows.data());
    png_write_end(f.png, nullptr);
    return true;
}

// The PNG bytes of the picture; false when libpng fails or memory runs out.
bool encode_png(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& out) {
    std::vector<png_byte> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        rgb[3 * i + 0] = png_byte(pixels[i] >> 16);
        rgb[3 * i + 1] = png_byte(pixels[i] >> 8);
        rgb[3 * i + 2] = png_byte(pixels[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[size_t(y)] = rgb.data() + size_t(y) * size_t(width) * 3;

    PngWriter f;
    f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!f.png) return false;
    f.info = png_create_info_struct(f.png);
    if (!f.info) return false;
    return write_rows(f, rows, width, height, out);
}

} // namespace

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> bytes;
    try {
        if (!encode_png(pixels, width, height, bytes)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return write_whole_file(path, bytes.data(), bytes.size());
}
