// Tests of images and PNG: orientation, exact round trips, other PNG kinds, damaged data.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks images and their PNG form from three sides: direct pixel access, round trips through
// EncodePng and DecodePng, and files that libpng itself reads or writes here, so an orientation
// mistake made the same way in both directions still shows. SampleImage supplies the lopsided
// picture for the round trips and the source of the damaged files. WritePng turns a PngLayout into
// the bytes of other colour kinds. Its rows run top-down while pixel access counts y from the
// bottom, so expected values have to swap the rows.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
// Alpha is 0 but the colour is not, so a codec that clears the colour of invisible pixels fails
// the exact comparison.
constexpr Color32 kClear{10, 20, 30, 0};
// Premultiplying would turn the red of 200 into about 100 (200 * 128 / 255), so a partial alpha
// reveals it.
constexpr Color32 kHalf{200, 100, 50, 128};

// 3 x 2, every pixel different, so a flip or a transposition shows.
Image SampleImage() {
    Image image(3, 2);
    image.SetPixel(0, 0, kRed);  // bottom left
    image.SetPixel(1, 0, kGreen);
    image.SetPixel(2, 0, kBlue);
    image.SetPixel(0, 1, kClear);  // top left
    image.SetPixel(1, 1, kHalf);
    // Four different channel values make a swapped channel order visible.
    image.SetPixel(2, 1, Color32{1, 2, 3, 4});
    return image;
}

TEST(Image, PixelsAreAddressedFromTheBottomLeft) {
    const Image image = SampleImage();
    EXPECT_EQ(image.GetPixel(0, 0), kRed);
    EXPECT_EQ(image.GetPixel(0, 1), kClear);
    // rgba() holds rows bottom-up: the first four bytes are (0, 0), the next (1, 0).
    const std::vector<uint8_t>& bytes = image.rgba();
    // ASSERT rather than EXPECT, because the fixed indexes below need all 24 bytes to exist.
    ASSERT_EQ(bytes.size(), 3u * 2u * 4u);
    // A byte's index is (y * width + x) * 4 + channel: green of (1, 0) is (0 * 3 + 1) * 4 + 1 = 5,
    // and red of (0, 1) is (1 * 3 + 0) * 4 = 12.
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[5], 255);  // green of (1, 0)
    EXPECT_EQ(bytes[12], 10);  // red of (0, 1), the first pixel of the second row
    EXPECT_EQ(bytes[15], 0);   // its alpha
}

TEST(Image, NewImageIsFilledAndOutsidePixelsAreHarmless) {
    Image image(2, 2, kHalf);
    EXPECT_EQ(image.GetPixel(1, 1), kHalf);
    // Without a fill colour the pixels must start as transparent black, the same value that reads
    // outside the image give below.
    EXPECT_EQ(Image(4, 4).GetPixel(2, 2), (Color32{0, 0, 0, 0}));
    // One step past the left, right and top edges. Without a range check, (2, 0) would land on
    // index 0 * 2 + 2 = 2, which is pixel (0, 1).
    image.SetPixel(-1, 0, kRed);
    image.SetPixel(2, 0, kRed);
    image.SetPixel(0, 2, kRed);
    EXPECT_EQ(image.GetPixel(2, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(image.GetPixel(0, -1), (Color32{0, 0, 0, 0}));
    // Comparing the whole image catches a stray write that wrapped onto a neighbouring pixel.
    EXPECT_EQ(image, Image(2, 2, kHalf));
    // A negative side must give an empty image; converted to an unsigned size, -3 would ask for an
    // enormous buffer.
    EXPECT_TRUE(Image(-3, 5).empty());
}

TEST(Png, RoundTripGivesTheSameRgbaAtEveryPixel) {
    const Image image = SampleImage();
    const std::string bytes = EncodePng(image);
    std::string error;
    const std::optional<Image> back = DecodePng(bytes, &error);
    // Stops before the empty optional is dereferenced, and prints the decoder's reason.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(*back, image);
}

TEST(Png, EncodingIsDeterministic) {
    // Each side builds and encodes its own image, so output that depended on object addresses
    // would not match.
    EXPECT_EQ(EncodePng(SampleImage()), EncodePng(SampleImage()));
    // PNG does not allow a width or height of zero, so an empty image encodes to an empty string.
    EXPECT_TRUE(EncodePng(Image()).empty());
}

// libpng's own simple reader as an independent witness of what the file holds.
std::vector<uint8_t> TopDownRgbaByLibpng(const std::string& bytes, int& width, int& height) {
    // libpng's simplified API wants a zeroed structure with its version set before the first call.
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    // On failure width and height keep the caller's values, which is how the caller notices.
    if (!png_image_begin_read_from_memory(&reader, bytes.data(), bytes.size())) return {};
    // Set after the header is read, since that call fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which computes from it: 3 * 2 * 4 = 24 bytes for the sample.
    reader.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 means tightly packed rows with the top one first. This call also releases
    // the reader's state, whether it succeeds or not.
    if (!png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(reader.width);
    height = static_cast<int>(reader.height);
    return pixels;
}

TEST(Png, FileListsTheTopRowFirst) {
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> pixels =
        TopDownRgbaByLibpng(EncodePng(SampleImage()), width, height);
    // A failed read leaves both sizes at 0, so the test ends here instead of indexing an empty
    // vector.
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    // First row of the file = y 1 of the image: (0, 1) is kClear, whose red is 10.
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[3], 0);
    // Second row of the file = y 0: (0, 0) is red.
    EXPECT_EQ(pixels[12], 255);
    // The second row starts at byte 12, after 3 pixels of 4 bytes; byte 13 is its green.
    EXPECT_EQ(pixels[13], 0);
}

// Writes a PNG in any colour type from rows of samples given top-down, as a PNG lists them.
struct PngLayout {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // One inner vector per row: a byte per sample at depth 8, eight samples to a byte at depth 1,
    // two bytes with the high one first at depth 16.
    std::vector<std::vector<uint8_t>> rows;  // packed samples as png_write_rows wants them
    std::vector<png_color> palette;
    // Entry i is the alpha of palette entry i. When this is filled, WritePng ignores
    // `transparent`.
    std::vector<png_byte> paletteAlpha;       // tRNS for palettes
    std::optional<png_color_16> transparent;  // tRNS for grey and RGB
};

// libpng hands over the file in pieces through this callback, so each piece is appended to the
// string registered as the io pointer.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

std::string WritePng(const PngLayout& layout) {
    // Kept on the heap so that the local pointer does not change after setjmp; a local modified
    // between setjmp and the jump would have an indeterminate value.
    auto out = std::make_unique<std::string>();
    std::vector<png_bytep> rows;  // made before setjmp, so a jump skips no destructor
    // libpng's signature wants non-const pointers although writing only reads the rows. They point
    // into `layout`, which outlives the call.
    for (const auto& row : layout.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The first pass returns 0 and goes on. A libpng error in the calls below jumps back here with
    // a non-zero value, and the caller gets an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, out.get(), AppendToString, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // The palette and transparency are only recorded in `info` here; png_write_info puts them in
    // the file, so they must be set before it.
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    }
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    } else if (layout.transparent) {
        png_set_tRNS(png, info, nullptr, 0, &*layout.transparent);
    }
    png_write_info(png, info);
    // Takes complete rows even for an interlaced file and runs the Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return *out;
}

TEST(Png, PaletteImageDecodesWithItsTransparency) {
    PngLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.colorType = PNG_COLOR_TYPE_PALETTE;
    layout.palette = {{255, 0, 0}, {0, 0, 255}, {9, 8, 7}};
    layout.paletteAlpha = {255, 255, 0};   // entry 2 is fully transparent
    layout.rows = {{2, 1, 0}, {0, 0, 1}};  // top row, then bottom row
    std::string error;
    const std::optional<Image> image = DecodePng(WritePng(layout), &error);
    ASSERT_TRUE(image) << error;
    // The last listed row {0, 0, 1} is y 0, so (0, 0) is entry 0, red, and (2, 0) is entry 1,
    // blue.
    EXPECT_EQ(image->GetPixel(0, 0), kRed);
    EXPECT_EQ(image->GetPixel(2, 0), kBlue);
    // The colour of a fully transparent entry must survive beside its alpha of 0.
    EXPECT_EQ(image->GetPixel(0, 1), (Color32{9, 8, 7, 0}));
    EXPECT_EQ(image->GetPixel(1, 1), kBlue);
    EXPECT_EQ(image->GetPixel(2, 1), kRed);
}

TEST(Png, OtherKindsBecomeEightBitRgba) {
    // topLeft is the first pixel listed in the file and bottomRight the last, so each case checks
    // both ends of the data.
    struct Case {
        const char* what;
        PngLayout layout;
        Color32 topLeft;
        Color32 bottomRight;
    };
    std::vector<Case> cases;
    {
        PngLayout s;  // RGB without alpha is opaque
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_RGB;
        s.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
        cases.push_back({"rgb", s, {1, 2, 3, 255}, {10, 11, 12, 255}});
    }
    {
        PngLayout s;  // a tRNS colour on RGB becomes alpha 0 for exactly that colour
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_RGB;
        // The key colour 1, 2, 3 sits in both checked corners, so both must decode to alpha 0 with
        // the colour kept.
        s.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}};
        png_color_16 key{};
        key.red = 1, key.green = 2, key.blue = 3;
        s.transparent = key;
        cases.push_back({"rgb with tRNS", s, {1, 2, 3, 0}, {1, 2, 3, 0}});
    }
    {
        PngLayout s;  // 8-bit grey
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_GRAY;
        s.rows = {{0, 50}, {100, 200}};
        cases.push_back({"grey", s, {0, 0, 0, 255}, {200, 200, 200, 255}});
    }
    {
        PngLayout s;  // 1-bit grey: the top row is 1 0 (bits 10xxxxxx), the bottom 0 0
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_GRAY, s.bitDepth = 1;
        s.rows = {{0x80}, {0x00}};
        // A 1-bit sample is stretched to the full range: 1 becomes 255, not 1.
        cases.push_back({"1-bit grey", s, {255, 255, 255, 255}, {0, 0, 0, 255}});
    }
    {
        PngLayout s;  // grey with alpha
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // Samples come in pairs of grey and alpha, so the last pixel is grey 90 with alpha 17.
        s.rows = {{30, 40, 0, 0}, {0, 0, 90, 17}};
        cases.push_back({"grey alpha", s, {30, 30, 30, 40}, {90, 90, 90, 17}});
    }
    {
        PngLayout s;  // 16-bit RGBA keeps the high byte of each sample
        s.width = 2, s.height = 2, s.colorType = PNG_COLOR_TYPE_RGB_ALPHA, s.bitDepth = 16;
        s.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x01, 0xFF, 0x80, 0x7F, 0x00, 0x01}};
        // The green 0x01FF tells truncation from rounding: dropping the low byte gives 0x01, while
        // scaling to the nearest value would give 0x02.
        cases.push_back({"16-bit rgba", s, {0x12, 0x56, 0x9A, 0xDE}, {0xFF, 0x01, 0x80, 0x00}});
    }
    {
        PngLayout s;  // interlaced RGBA, large enough for every Adam7 pass
        s.width = 9, s.height = 9, s.colorType = PNG_COLOR_TYPE_RGB_ALPHA, s.interlaced = true;
        for (int y = 0; y < 9; ++y) {
            std::vector<uint8_t> row;
            for (int x = 0; x < 9; ++x) {
                // Runs from 0 to 80 and is different for every pixel, so a misplaced pixel cannot
                // pass for a corner. The last one is 8 * 9 + 8 = 80, with green 255 - 80 = 175.
                const auto v = static_cast<uint8_t>(y * 9 + x);
                row.insert(row.end(), {v, static_cast<uint8_t>(255 - v), 7, 200});
            }
            s.rows.push_back(row);
        }
        cases.push_back({"interlaced", s, {0, 255, 7, 200}, {80, 175, 7, 200}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::optional<Image> image = DecodePng(WritePng(c.layout), &error);
        ASSERT_TRUE(image) << error;
        // The file's first row is y = height - 1 in the image and its last row is y 0.
        EXPECT_EQ(image->GetPixel(0, c.layout.height - 1), c.topLeft);
        EXPECT_EQ(image->GetPixel(c.layout.width - 1, 0), c.bottomRight);
    }
}

// Rewrites the CRC of the chunk whose type starts at `typeOffset` after an edit.
void FixChunkCrc(std::string& png, size_t typeOffset, size_t dataLength) {
    // A PNG chunk's CRC covers the four type bytes and the data, but not the length field in front
    // of them.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + typeOffset),
                            static_cast<uInt>(4 + dataLength));
    const size_t at = typeOffset + 4 + dataLength;
    // Stored with the most significant byte first: i = 0 shifts by 24, i = 3 by 0.
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
}

TEST(Png, DamagedOrForeignBytesGiveAnErrorNotACrash) {
    const std::string good = EncodePng(SampleImage());
    std::string badCrc = good;
    // After 8 signature bytes, 4 of length and 4 of type, IHDR's data starts at 16 with the width;
    // byte 20 is the first of the height.
    badCrc[20] ^= 0x01;  // inside IHDR's data, CRC left stale
    std::string huge = good;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
    // With the type at 12 and 13 data bytes, the new CRC goes to 29. It has to match, or the file
    // would be refused for its checksum and the size limit would go untested.
    FixChunkCrc(huge, 12, 13);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not an image at all"},
        {"signature only", good.substr(0, 8)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"signature then garbage", good.substr(0, 8) + std::string(200, '\x7f')},
        {"bad IHDR crc", badCrc},
        {"width beyond the limit", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Png, SaveAndLoadThroughAFile) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tg_png_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "mapC_7x10_8_20240303_140509.png";
    std::string error;
    ASSERT_TRUE(SavePng(SampleImage(), file, &error)) << error;
    const std::optional<Image> loaded = LoadPng(file, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, SampleImage());

    EXPECT_FALSE(LoadPng(dir / "absent.png", &error).has_value());
    // This name was not used before, so leftover text in `error` cannot match by chance.
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

    // The file exists and can be read, so the failure comes from its content, and the message must
    // still name the file.
    ASSERT_TRUE(WriteFileAtomic(dir / "broken.png", "not a png"));
    EXPECT_FALSE(LoadPng(dir / "broken.png", &error).has_value());
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;

    EXPECT_FALSE(SavePng(Image(), dir / "empty.png", &error));
    // A refused save must not leave a file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
