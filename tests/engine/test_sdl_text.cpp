// Tests of labels drawn off screen with the machine's fonts: what the text report says about a
// label, and a fitted label that stays inside its box on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// A 540 x 960 screen: the 1080 x 1920 reference canvas at scale 0.5.
class OffscreenText : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.width = 540;
        options.height = 960;
        options.offscreen = true;
        options.artDir = fs::temp_directory_path();
        std::string error;
        ASSERT_TRUE(platform_.Open(options, &error)) << error;
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }

    // A white label over the reference rectangle at (x, y) of size w x h (bottom-left origin).
    Text* Label(const std::string& text, float x, float y, float w, float h, int size = 60) {
        GameObject* o = GameObject::Create("label", &canvas_->transform());
        RectTransform* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        auto* label = o->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->color = Color::white();
        label->alignment = TextAnchor::MiddleLeft;
        label->raycastTarget = false;
        return label;
    }
    const TextReport& Report(const Text& label) {
        const TextReport* r = platform_.renderer()->TextReportOf(label);
        EXPECT_NE(r, nullptr);
        static const TextReport none;
        return r ? *r : none;
    }

    Engine engine_;
    SdlPlatform platform_{engine_};
    GameObject* canvas_ = nullptr;
};

TEST_F(OffscreenText, TheReportNamesCharactersNoFontHasAndTextThatOverflows) {
    PlayerPrefs::SetString("Language", "Thai");
    // Thai, digits and a Latin name in the Thai font: each finds a font.
    Text* thai = Label("1/10 \u0e1c\u0e48\u0e32\u0e19\u0e41\u0e25\u0e49\u0e27 English", 0, 1600,
                       1080, 200);
    thai->font = "Noto Sans Thai";
    // A private-use character, which no font has.
    Text* odd = Label("a\U000F0001b", 0, 1300, 1080, 200);
    // Far too long for its box even at the floor.
    Text* tight = Label("a road of many words that cannot fit", 0, 1000, 200, 60);
    platform_.CaptureNow();
    EXPECT_TRUE(Report(*thai).missing.empty());
    EXPECT_FALSE(Report(*thai).overflows);
    EXPECT_EQ(Report(*odd).missing, U"\U000F0001");
    EXPECT_TRUE(Report(*tight).overflows);
    EXPECT_FLOAT_EQ(Report(*tight).scale, tight->minFontScale);
    PlayerPrefs::DeleteKey("Language");
}

TEST_F(OffscreenText, AFittedLabelKeepsItsInkInsideItsBox) {
    // "Petunjuk" at 60 on a 150 x 80 reference box (75 x 40 px) must shrink, stay one word
    // and leave no ink right of its box.
    Text* hint = Label("Petunjuk", 100, 900, 150, 80);
    hint->fit = TextFit::ShrinkThenWrap;
    Image shot = platform_.CaptureNow();
    const TextReport& r = Report(*hint);
    EXPECT_LT(r.scale, 1.0f);
    EXPECT_EQ(r.lines, 1);
    EXPECT_FALSE(r.overflows);
    int inside = 0, outside = 0;
    // The box spans x 50..125 px and y 450..490 px from the bottom.
    for (int y = 440; y < 500; ++y)
        for (int x = 40; x < 180; ++x) {
            if (shot.GetPixel(x, y).r < 128) continue;
            (x < 127 ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace engine::sdl
