// The rule squares' houses as a player reads them: in every theme the green square's house is
// green and the red square's red, and the two differ in shape as well, for a player who cannot
// tell the colours apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/SvgRaster.h"

namespace engine::sdl {
namespace {

const std::filesystem::path kShippedArt = std::filesystem::path(TG_CONTENT_DIR) / "art";

struct Counts {
    int green = 0, red = 0;
    std::vector<bool> shape;  // which pixels the house covers
};

Counts Look(const ArtLibrary& art, const std::string& key) {
    Counts c;
    std::string error;
    auto drawing = art.Resolve(key, &error);
    EXPECT_TRUE(drawing) << key << ": " << error;
    if (!drawing) return c;
    SurfacePtr surface = RasterSvg(drawing->svg, 100, 120, &error);
    EXPECT_TRUE(surface) << key << ": " << error;
    if (!surface) return c;
    const Image image = SurfaceToImage(surface.get());
    for (size_t i = 0; i + 3 < image.rgba().size(); i += 4) {
        const int r = image.rgba()[i], g = image.rgba()[i + 1], b = image.rgba()[i + 2];
        const bool opaque = image.rgba()[i + 3] > 200;
        c.shape.push_back(opaque);
        if (!opaque) continue;
        c.green += g > r + 40 && g > b + 20;
        c.red += r > g + 70 && r > b + 40;
    }
    return c;
}

TEST(HouseArt, EachHouseShowsItsSquaresColourAndItsOwnShapeInEveryTheme) {
    ArtLibrary art(kShippedArt);
    const auto themes = art.Themes();
    ASSERT_GE(themes.size(), 6u);
    for (const std::string& theme : themes) {
        const Counts green = Look(art, "themes/" + theme + "/house_green");
        const Counts red = Look(art, "themes/" + theme + "/house_red");
        // The roof is a good part of the picture, and the other colour is next to absent.
        EXPECT_GT(green.green, 1500) << theme << ": the green square's house has a green roof";
        EXPECT_LT(green.red * 5, green.green) << theme;
        EXPECT_GT(red.red, 800) << theme << ": the red square's house has a red roof";
        EXPECT_LT(red.green * 5, red.red) << theme;

        ASSERT_EQ(green.shape.size(), red.shape.size());
        int either = 0, differ = 0;
        for (size_t i = 0; i < green.shape.size(); ++i) {
            either += green.shape[i] || red.shape[i];
            differ += green.shape[i] != red.shape[i];
        }
        EXPECT_GT(differ * 3, either) << theme << ": the outlines alone tell the houses apart";
    }
}

}  // namespace
}  // namespace engine::sdl
