// Tests of the kept picture of a frame's still part: a still interface over a still world is
// copied with exactly the pixels drawing gave, and any change to a graphic in it is drawn anew;
// and of what an opaque picture hides being left out, the frame's pixels unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SvgRaster.h"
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
        // An opaque card with small rounded corners, stretched in nine parts.
        std::ofstream(art_ / "ui/card.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" data-slice="20 20 20 20">)"
               R"(<rect width="100" height="100" rx="12" fill="#f4ead0"/>)"
               R"(<rect x="20" y="40" width="60" height="20" fill="#3060a0"/></svg>)";
        options_.width = 180;
        options_.height = 320;
        options_.offscreen = true;
        options_.artDir = art_;
        std::string error;
        ASSERT_TRUE(platform_.Open(options_, &error)) << error;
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
        label_ = Label({0.2f, 0.1f, 0, 0.8f});
        label_->alignment = TextAnchor::MiddleCenter;
    }

    // The label both screens show, low on the panel.
    Text* Label(Color c) {
        GameObject* o = GameObject::Create("label", &canvas_->transform());
        RectTransform* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({900, 250});
        rt->SetAnchoredPosition({90, 1350});
        Text* label = o->AddComponent<Text>();
        label->text = "Tollgrove";
        label->fontSize = 150;
        label->color = c;
        label->raycastTarget = false;
        return label;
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

    // The scene as a renderer with no history draws it in full: its second frame, once its
    // pictures are rasterised at their sizes, before it knows of anything hiding anything.
    Image DrawnAfresh() {
        const int w = options_.width, h = options_.height;
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFramePixelFormat);
        SDL_Renderer* software = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        Image shot(w, h);
        if (!software) {
            ADD_FAILURE() << SDL_GetError();
        } else {
            SdlRenderer fresh(software, platform_.art());
            fresh.DrawFrame(w, h);
            fresh.DrawFrame(w, h);
            EXPECT_EQ(fresh.coveredLeftOut(), 0u);
            std::vector<Uint8> rows(static_cast<std::size_t>(w) * h * 4);
            EXPECT_EQ(SDL_RenderReadPixels(software, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(),
                                           w * 4),
                      0);
            // As the platform reads a frame back: bottom row first, opaque.
            for (int y = 0; y < h; ++y)
                std::copy_n(rows.data() + static_cast<std::size_t>(y) * w * 4, w * 4,
                            shot.rgba().data() + static_cast<std::size_t>(h - 1 - y) * w * 4);
            for (std::size_t i = 3; i < shot.rgba().size(); i += 4) shot.rgba()[i] = 255;
        }
        if (software) SDL_DestroyRenderer(software);
        if (target) SDL_FreeSurface(target);
        return shot;
    }

    PlatformOptions options_;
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

// A pop-up over a moving board: a see-through dimmer over the world, an opaque card in the
// middle (hiding the ground entirely), a see-through picture and a label on the card.
TEST_F(StillFrames, WhatAnOpaqueCardHidesIsLeftOutAndTheFrameIsTheSame) {
    Picture("", {0, 0, 1080, 1920}, {0, 0, 0, 0.55f});
    UIImage* card = Picture("ui/card", {60, 300, 960, 1320}, {1, 1, 1, 1});
    glass_ = Picture("themes/meadow/glass", {200, 500, 680, 500}, {1, 0.9f, 0.8f, 0.7f});
    label_ = Label({0.2f, 0.1f, 0, 1});
    Settle(4);

    Transform& ground = ground_->transform();
    auto moveCard = [&](float x) {
        RectTransform::Of(*card->gameObject())->SetAnchoredPosition({x, 300});
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        bool hidden;  // every pixel of it under the card, before and after
    };
    const Change changes[] = {
        {"the ground moves under the card", [&] { ground.localPosition = {0.05f, -0.1f, 0}; },
         true},
        {"the ground grows under the card", [&] { ground.localScale = {1.6f, 1.6f, 1}; }, true},
        {"the ground fades under the card", [&] { ground_->GetComponent<SpriteRenderer>()->color.a = 0.5f; },
         true},
        {"the ground peeks out beside the card", [&] { ground.localPosition = {0.9f, 0, 0}; },
         false},
        {"the ground turns under the card", [&] { ground.localEulerAngles.z = 30; }, false},
        {"the card moves as the ground does", [&] {
             moveCard(0);
             ground.localPosition = {-0.2f, 0, 0};
         },
         false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ground.localPosition = {};
        ground.localScale = {1.5f, 1.5f, 1};
        ground.localEulerAngles = {};
        ground_->GetComponent<SpriteRenderer>()->color.a = 1;
        moveCard(60);
        for (int i = 0; i < 8 && renderer().stillGraphicsKept() != 4; ++i) platform_.CaptureNow();
        ASSERT_EQ(renderer().stillGraphicsKept(), 4u);
        c.make();
        const Image changed = platform_.CaptureNow();
        EXPECT_EQ(changed.rgba(), DrawnAfresh().rgba());
        if (c.hidden) {
            // The frame stands still over it: copied from the kept pixels as it was.
            EXPECT_EQ(renderer().stillGraphicsKept(), 4u);
            EXPECT_EQ(changed.rgba(), platform_.CaptureNow().rgba());
        } else {
            EXPECT_EQ(renderer().stillGraphicsKept(), 0u);
        }
        // The picture on the card fades; then the ground moves on while nothing is kept: the
        // frame is drawn, and what the card hides (the ground's copy, the dimmer's middle) is
        // left out of it.
        glass_->color.a = 0.4f;
        platform_.CaptureNow();
        ground.localPosition.y += 0.01f;
        const Image drawn = platform_.CaptureNow();
        EXPECT_EQ(renderer().stillGraphicsKept(), 0u);
        if (c.hidden) {
            EXPECT_GT(renderer().coveredLeftOut(), 0u);
        }
        EXPECT_EQ(drawn.rgba(), DrawnAfresh().rgba());
        glass_->color.a = 0.7f;
    }
}

}  // namespace
}  // namespace engine::sdl
