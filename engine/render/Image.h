// Exact 8-bit RGBA images with pixel (0, 0) at the bottom left, and their PNG form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

// Rows are stored bottom-up, as the board reads a level: y = 0 is the bottom row.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});  // negative sizes count as 0

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Outside the image GetPixel gives transparent black and SetPixel does nothing.
    Color32 GetPixel(int x, int y) const;  // y from the bottom
    void SetPixel(int x, int y, Color32 c);

    const std::vector<uint8_t>& rgba() const { return rgba_; }  // rows bottom-up, 4 bytes a pixel
    std::vector<uint8_t>& rgba() { return rgba_; }

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

// Images larger than this on a side are refused on reading, so that a damaged or hostile
// header cannot ask for gigabytes.
constexpr int kMaxPngSide = 8192;

// Any colour type and bit depth is read as 8-bit RGBA: palettes and grey are expanded,
// 16-bit samples keep their high byte, tRNS becomes alpha; no gamma correction is applied,
// so the stored numbers come back exactly. Errors are messages naming what is wrong.
std::optional<Image> LoadPng(const std::filesystem::path& file, std::string* error = nullptr);
std::optional<Image> DecodePng(std::string_view bytes, std::string* error = nullptr);

// 8-bit RGBA, not interlaced, no time or gamma chunks: the same image gives the same bytes.
// An empty image has no PNG form and gives an empty string.
std::string EncodePng(const Image& image);
// Writes through WriteFileAtomic.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
