// Tests of the kept picture of a frame's still part: a still interface over a still world is
// copied with exactly the pixels drawing gave, and any change to a graphic in it is drawn anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

class StillFrames : public ::testing::Test {
protected:
    void SetUp() override {
        art_ = fs::temp_directory_path() /
               ("tg_still_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(art_ / "drawings");
        fs::create_directories(art_ / "palettes");
        fs::create_directories(art_ / "ui");
        std::ofstream(art_ / "palettes/meadow.palette") << "solid = #c03010\n";
        std::ofstream(art_ / "drawings/solid.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
               R"(<rect width="10" height="10" fill="{{solid}}"/></svg>)";
        // Half see-through glass with an opaque bar and soft edges: blending it shows any
        // difference between straight and premultiplied alpha.
        std::ofstream(art_ / "drawings/glass.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
               R"(<circle cx="5" cy="5" r="4.7" fill="#40ff80" fill-opacity="0.45"/>)"
               R"(<rect x="2" y="4" width="6" height="2" fill="#ff2000"/></svg>)";
        // A see-through panel with rounded corners, stretched in nine parts.
        std::ofstream(art_ / "ui/panel.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" data-slice="25 25 25 25">)"
               R"(<rect width="100" height="100" rx="25" fill="#fff6e0" fill-opacity="0.8"/></svg>)";
        PlatformOptions options;
        options.width = 180;
        options.height = 320;
        options.offscreen = true;
        options.artDir = art_;
        std::string error;
        ASSERT_TRUE(platform_.Open(options, &error)) << error;
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        auto* cam = camera->AddComponent<Camera>();
        cam->orthographicSize = 2;
        cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        ground_ = GameObject::Create("ground");
        auto* r = ground_->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Square("themes/meadow/glass");
        ground_->transform().localScale = {1.5f, 1.5f, 1};
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override { fs::remove_all(art_); }

    UIImage* Picture(const std::string& key, Rect r, Color c) {
        GameObject* o = GameObject::Create(key, &canvas_->transform());
        RectTransform* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        auto* image = o->AddComponent<UIImage>();
        if (!key.empty()) image->sprite = Sprite::Square(key);
        image->color = c;
        image->raycastTarget = false;
        return image;
    }

    // A help-like screen: a see-through dimmer over the world, a see-through panel, a glass
    // picture, a part-filled bar and a label; five graphics.
    void BuildScreen() {
        Picture("", {0, 0, 1080, 1920}, {0, 0, 0, 0.55f});
        Picture("ui/panel", {90, 300, 900, 1300}, {1, 1, 1, 0.9f});
        glass_ = Picture("themes/meadow/glass", {200, 700, 680, 500}, {1, 0.9f, 0.8f, 0.7f});
        bar_ = Picture("themes/meadow/solid", {200, 400, 680, 120}, {1, 1, 1, 1});
        bar_->type = UIImage::Type::Filled;
        bar_->SetFillAmount(0.4f);
        GameObject* o = GameObject::Create("label", &canvas_->transform());
        RectTransform* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({900, 250});
        rt->SetAnchoredPosition({90, 1350});
        label_ = o->AddComponent<Text>();
        label_->text = "Tollgrove";
        label_->fontSize = 150;
        label_->alignment = TextAnchor::MiddleCenter;
        label_->color = {0.2f, 0.1f, 0, 0.8f};
        label_->raycastTarget = false;
    }

    // Draws frames until `kept` graphics are copied from the kept picture (at most 8), and
    // gives the first such frame, which must show what the frame before it drew.
    Image Settle(std::size_t kept) {
        Image drawn, shot = platform_.CaptureNow();
        for (int i = 0; i < 8 && renderer().stillGraphicsKept() != kept; ++i) {
            drawn = shot;
            shot = platform_.CaptureNow();
        }
        EXPECT_EQ(renderer().stillGraphicsKept(), kept);
        EXPECT_EQ(shot.rgba(), drawn.rgba()) << "the kept pixels are the ones drawing gave";
        return shot;
    }
    const SdlRenderer& renderer() const { return *platform_.renderer(); }

    fs::path art_;
    Engine engine_;
    SdlPlatform platform_{engine_};
    GameObject* ground_ = nullptr;
    GameObject* canvas_ = nullptr;
    UIImage* glass_ = nullptr;
    UIImage* bar_ = nullptr;
    Text* label_ = nullptr;
};

TEST_F(StillFrames, AStillScreenIsCopiedWithThePixelsDrawingGave) {
    BuildScreen();
    // Every graphic of a still screen is kept, and copied with the pixels drawing gave.
    const Image kept = Settle(5);
    // Long enough for unused layouts to be forgotten: a kept label's is still current.
    for (int frame = 0; frame < 70; ++frame) {
        ASSERT_EQ(platform_.CaptureNow().rgba(), kept.rgba()) << frame;
        ASSERT_EQ(renderer().stillGraphicsKept(), 5u) << frame;
    }
    EXPECT_NE(renderer().TextReportOf(*label_), nullptr);
}

TEST_F(StillFrames, AChangeToAKeptGraphicIsDrawnAndUndoingItGivesTheSamePixelsBack) {
    BuildScreen();
    const Image before = Settle(5);
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    auto moveGlass = [&](float x) {
        RectTransform::Of(*glass_->gameObject())->SetAnchoredPosition({x, 700});
    };
    const Change changes[] = {
        {"a label's text", [&] { label_->text = "Tollgrave"; },
         [&] { label_->text = "Tollgrove"; }},
        {"a label's colour", [&] { label_->color.a = 0.5f; }, [&] { label_->color.a = 0.8f; }},
        {"an image's picture", [&] { glass_->sprite = Sprite::Square("themes/meadow/solid"); },
         [&] { glass_->sprite = Sprite::Square("themes/meadow/glass"); }},
        {"an image's colour", [&] { glass_->color.a = 0.4f; }, [&] { glass_->color.a = 0.7f; }},
        {"a fill amount", [&] { bar_->SetFillAmount(0.7f); }, [&] { bar_->SetFillAmount(0.4f); }},
        {"a move", [&] { moveGlass(260); }, [&] { moveGlass(200); }},
        {"a graphic hidden", [&] { glass_->gameObject()->SetActive(false); },
         [&] { glass_->gameObject()->SetActive(true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_NE(platform_.CaptureNow().rgba(), before.rgba());
        EXPECT_EQ(renderer().stillGraphicsKept(), 0u) << "a changed frame draws";
        // Once the change stands still it is kept in its turn.
        const bool hidden = !glass_->gameObject()->activeSelf();
        EXPECT_NE(Settle(hidden ? 4 : 5).rgba(), before.rgba());
        c.undo();
        EXPECT_EQ(Settle(5).rgba(), before.rgba());
    }
}

TEST_F(StillFrames, AWorldMovingUnderTheInterfaceKeepsNothingAndShows) {
    BuildScreen();
    const Image before = Settle(5);
    for (int frame = 1; frame <= 4; ++frame) {
        ground_->transform().localPosition = {0.1f * frame, 0, 0};
        const Image moved = platform_.CaptureNow();
        EXPECT_EQ(renderer().stillGraphicsKept(), 0u) << frame;
        EXPECT_NE(moved.rgba(), before.rgba()) << frame;
    }
}

}  // namespace
}  // namespace engine::sdl
