// Images and PNG reading and writing through libpng, with errors returned as messages.
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "engine/core/AtomicFile.h"

namespace engine {

// Both sides collapse to 0 when either one is not positive, so a size of 5 by -1 gives a 0 by 0
// image with an empty buffer and never a width without rows.
Image::Image(int width, int height, Color32 fill)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    // Each factor is widened before multiplying, so the byte count is not computed in int, where a
    // large image could overflow.
    rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r;
        rgba_[i + 1] = fill.g;
        rgba_[i + 2] = fill.b;
        rgba_[i + 3] = fill.a;
    }
}

Color32 Image::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return {0, 0, 0, 0};
    // Four bytes a pixel, row after row: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36. The bounds check above must come first, since a negative coordinate would turn
    // into a huge index.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    if (!Contains(x, y)) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    rgba_[i] = c.r;
    rgba_[i + 1] = c.g;
    rgba_[i + 2] = c.b;
    rgba_[i + 3] = c.a;
}

namespace {

// libpng reports errors by longjmp. Everything that lives across the jump sits in these heap
// records, created before setjmp and only reached through a pointer that never changes, so
// the jump skips no destructor and leaves no local in doubt.
struct ReadJob {
    std::string_view input;
    std::size_t offset = 0;
    std::string message;
    std::vector<uint8_t> pixels;  // top-down rows as the file holds them
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

struct WriteJob {
    std::string output;
    std::string message;
    // These point straight into the image's own buffer, so the image must stay alive and unresized
    // until RunWrite returns.
    std::vector<png_const_bytep> rows;
};

// Job must be the type whose address was given to the png_create call, because the error pointer
// comes back untyped. The text is copied into the job before the jump, which lands in the setjmp
// branch of RunRead or RunWrite. libpng requires that this handler does not return.
template <typename Job>
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* job = static_cast<Job*>(png_get_error_ptr(png));
    job->message = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {
    // Warnings (an odd colour profile, a text chunk too long) do not change the pixels.
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap, while offset + length
    // could. With 100 bytes of input and offset 90, a request for 12 fails because only 10 are
    // left.
    if (job->input.size() - job->offset < length) png_error(png, "the data ends too early");
    std::memcpy(out, job->input.data() + job->offset, length);
    job->offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<WriteJob*>(png_get_io_ptr(png));
    job->output.append(reinterpret_cast<const char*>(data), length);
}

void FlushMemory(png_structp) {}

// Returns false with job.message set. Holds no C++ object of its own across png calls.
bool RunRead(ReadJob& job) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError<ReadJob>, OnWarning);
    if (!png) {
        job.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        job.message = "out of memory";
        return false;
    }
    // setjmp gives 0 on the first pass; a later libpng error arrives here with 1, after OnError
    // has stored the message. The libpng structs are freed here, while the buffers remain with the
    // job's owner.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, ReadFromMemory);
    // Set before the header is read, so an oversized image fails in png_read_info, before any
    // pixel buffer is sized from it. The largest accepted one needs 8192 * 8192 * 4 bytes, which
    // is 256 MiB.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);

    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    // The conversions from here on only register requests, and all of them must come before
    // png_read_update_info. Together they bring every colour type to four 8-bit channels.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Colour types without alpha (and without tRNS) are opaque.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requested conversions to info, so that the row size checked below describes the
    // converted pixels and not those stored in the file.
    png_read_update_info(png, info);

    job.width = png_get_image_width(png, info);
    job.height = png_get_image_height(png, info);
    // Rows are laid out width * 4 bytes apart, so a longer converted row would run past its slot.
    // A width of 3 must give exactly 12 bytes; anything else leaves through the setjmp branch
    // above.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(job.width) * 4) {
        png_error(png, "the pixels do not convert to 8-bit RGBA");
    }
    job.pixels.resize(static_cast<std::size_t>(job.width) * job.height * 4);
    // The row pointers are taken once pixels has its final size; resizing it afterwards would
    // leave them dangling.
    job.rows.resize(job.height);
    for (png_uint_32 y = 0; y < job.height; ++y) {
        job.rows[y] = job.pixels.data() + static_cast<std::size_t>(y) * job.width * 4;
    }
    png_read_image(png, job.rows.data());
    // Reads on to the end chunk, so a file cut off after its last pixel row is still reported as
    // damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Expects job.rows to hold one pointer per image row, top row first, as EncodePng prepares them.
// The PNG collects in job.output, which may hold a partial file when this returns false.
bool RunWrite(WriteJob& job, const Image& image) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError<WriteJob>, OnWarning);
    if (!png) {
        job.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        job.message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, WriteToMemory, FlushMemory);
    // Fixed settings so that the same pixels always give the same bytes.
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The cast only satisfies libpng's non-const parameter; writing does not change the rows.
    png_write_rows(png, const_cast<png_bytepp>(job.rows.data()), job.rows.size());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<Image> DecodePng(std::string_view bytes, std::string* error) {
    // The length is tested first so that the comparison never reads past a short input. The
    // signature is not consumed: the job starts at offset 0 and libpng reads those 8 bytes again.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) {
        if (error) *error = "not a PNG image (the signature is missing)";
        return std::nullopt;
    }
    auto job = std::make_unique<ReadJob>();
    job->input = bytes;
    if (!RunRead(*job)) {
        if (error) *error = "damaged PNG image: " + job->message;
        return std::nullopt;
    }
    // Both sides fit an int because RunRead refuses anything above kMaxPngSide.
    const int width = static_cast<int>(job->width);
    const int height = static_cast<int>(job->height);
    Image image(width, height);
    // The file lists rows from the top; the image keeps them from the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, file row 0 lands in image row 2 and file row 2 in image row 0.
        std::memcpy(image.rgba().data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    job->pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    return image;
}

std::optional<Image> LoadPng(const std::filesystem::path& file, std::string* error) {
    std::string readError;
    const std::optional<std::string> bytes = ReadFileBytes(file, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return std::nullopt;
    }
    std::string decodeError;
    std::optional<Image> image = DecodePng(*bytes, &decodeError);
    // A decoding message knows nothing of the file, so the path is put in front here; a read error
    // is passed on unchanged.
    if (!image && error) *error = "\"" + file.string() + "\": " + decodeError;
    return image;
}

std::string EncodePng(const Image& image) {
    if (image.empty()) return {};
    auto job = std::make_unique<WriteJob>();
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 4;
    job->rows.resize(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // Flips the rows by pointer alone, without copying pixels: entry 0 is the image's highest
        // row, as PNG wants the top first.
        job->rows[static_cast<std::size_t>(y)] =
            image.rgba().data() + static_cast<std::size_t>(image.height() - 1 - y) * rowBytes;
    }
    if (!RunWrite(*job, image)) return {};
    // The output is a member and not a local, so without the move the whole PNG would be copied.
    return std::move(job->output);
}

bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    // Checked apart from encoding, because EncodePng answers an empty image and a failure with the
    // same empty string.
    if (image.empty()) {
        if (error) *error = "cannot save \"" + file.string() + "\": the image has no pixels";
        return false;
    }
    // The whole PNG is built in memory first, so a failed encoding never touches the file.
    const std::string bytes = EncodePng(image);
    if (bytes.empty()) {
        if (error) *error = "cannot save \"" + file.string() + "\": PNG encoding failed";
        return false;
    }
    return WriteFileAtomic(file, bytes, error);
}

}  // namespace engine
